/*
 * Names the course's character orders, supplies the two built-in orders, slices an order into
 * lessons and checks an order the learner typed. An order is one string in which lesson N holds
 * the first N + 1 characters, and both lesson readers pass the lesson through clampLesson first.
 * parseOwnOrder checks typed text through readOwnOrder and drops a refused order whole. orderFor
 * turns a refused own order into the LCWO order, so callers always get a usable order.
 */
#include "course/KochOrder.h"

#include "morse/MorseTable.h"

#include <QCoreApplication>
#include <algorithm>
#include <cctype>

namespace ditmora::course {

namespace {

// Indexed by OrderKind's value, so the entries must stay in the enum's order.
constexpr std::string_view kOrderNames[] = {"lcwo", "second", "own"};

}  // namespace

std::string_view orderKindName(OrderKind kind)
{
    // There is no range check: kind must be one of the three enumerators.
    return kOrderNames[static_cast<int>(kind)];
}

bool orderKindNamed(std::string_view name, OrderKind* kind)
{
    // The 3 is the count of kOrderNames. The match is exact and case-sensitive, so "LCWO" finds
    // nothing, and *kind is written only on a match.
    for (int i = 0; i < 3; ++i) {
        if (kOrderNames[i] == name) {
            *kind = static_cast<OrderKind>(i);
            return true;
        }
    }
    return false;
}

std::string_view lcwoOrder()
{
    return "KMURESNAPTLWI.JZ=FOY,VG5/Q92H38B?47C1D60X";
}

std::string_view secondOrder()
{
    return "KMRSUAPTLOWI.NJEF0Y,VG5/Q9ZH38B?427C1D6X";
}

KochOrder builtInOrder(OrderKind kind)
{
    // Every kind but Second, Own included, gives the LCWO order; orderFor deals with Own before it
    // gets here.
    return KochOrder{std::string(kind == OrderKind::Second ? secondOrder() : lcwoOrder())};
}

int KochOrder::clampLesson(int lesson) const
{
    // std::max keeps the upper bound at least 1, so clamp's bounds stay ordered even when
    // lessonCount() is 0. With five characters there are 4 lessons: lesson 0 becomes 1 and lesson
    // 9 becomes 4.
    return std::clamp(lesson, 1, std::max(lessonCount(), 1));
}

std::string KochOrder::lessonCharacters(int lesson) const
{
    // With fewer than two characters there are no lessons, and the whole string, possibly empty,
    // is returned.
    if (lessonCount() == 0)
        return characters;
    // Lesson N takes N + 1 characters: lesson 3 of "KMURE" gives "KMUR".
    return characters.substr(0, static_cast<std::size_t>(clampLesson(lesson)) + 1);
}

std::string KochOrder::newCharacters(int lesson) const
{
    const std::string all = lessonCharacters(lesson);
    // Lesson 1 brings both of its characters. The size check covers an order too short to have any
    // lessons.
    if (clampLesson(lesson) == 1 || all.size() < 2)
        return all;
    // Later lessons bring only their last character: lesson 3 of "KMURE" gives "R".
    return all.substr(all.size() - 1);
}

namespace {

ParsedOrder readOwnOrder(std::string_view typed)
{
    ParsedOrder parsed;
    std::string& chars = parsed.order.characters;
    for (const char raw : typed) {
        // Cast to unsigned char because isspace and toupper need a value representable as unsigned
        // char.
        const unsigned char byte = static_cast<unsigned char>(raw);
        if (std::isspace(byte))
            continue;
        // A byte of 0x80 or above is part of a multi-byte character. It is refused before toupper
        // can see it.
        if (byte >= 0x80) {
            parsed.error = QCoreApplication::translate("KochOrder",
                                                       "The order may hold only characters that have a Morse code; "
                                                       "letters outside A to Z have none here.")
                               .toStdString();
            return parsed;
        }
        const char ch = static_cast<char>(std::toupper(byte));
        if (!morse::hasCode(ch)) {
            parsed.error = QCoreApplication::translate("KochOrder", "\"%1\" has no Morse code; the order cannot use it.")
                               .arg(QLatin1Char(ch))
                               .toStdString();
            return parsed;
        }
        // The check runs after upper-casing, so "k" after "K" counts as a repeat.
        if (chars.find(ch) != std::string::npos) {
            parsed.error = QCoreApplication::translate("KochOrder",
                                                       "\"%1\" appears more than once; each character may come only once.")
                               .arg(QLatin1Char(ch))
                               .toStdString();
            return parsed;
        }
        chars += ch;
    }
    // These checks wait until the whole text has been read. A single character passes the loop but
    // is refused here, because lesson 1 needs two.
    if (chars.empty())
        parsed.error =
            QCoreApplication::translate("KochOrder", "The order is empty; type the characters in the order they are to be learned.")
                .toStdString();
    else if (chars.size() < 2)
        parsed.error =
            QCoreApplication::translate("KochOrder", "The order needs at least two characters: the first lesson teaches two.")
                .toStdString();
    return parsed;
}

}  // namespace

ParsedOrder parseOwnOrder(std::string_view typed)
{
    ParsedOrder parsed = readOwnOrder(typed);
    // A refused order is not taken, not even in part.
    if (!parsed.error.empty())
        parsed.order.characters.clear();
    return parsed;
}

KochOrder orderFor(OrderKind kind, std::string_view own)
{
    if (kind == OrderKind::Own) {
        ParsedOrder parsed = parseOwnOrder(own);
        if (parsed.error.empty())
            return parsed.order;
        return builtInOrder(OrderKind::Lcwo);
    }
    return builtInOrder(kind);
}

}  // namespace ditmora::course
