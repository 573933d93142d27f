#include "player/TextSources.h"

#include "loop/EventWait.h"
#include "player/ItemPlayer.h"
#include "player/LiveSet.h"
#include "player/TextControls.h"
#include "player/TextFileReader.h"
#include "player/WordScript.h"

#include <QElapsedTimer>

#include <algorithm>

namespace ditmora::player {

namespace {

// A separator goes before every item that opens a group.
// MenuItem17's double space after "IS" is meant: it sounds as a longer gap.
constexpr Phrase kPhrases[] = {
    {"MenuItem1", "The quick brown fox jumps over the lazy dog 1234567890", true},
    {"MenuItem4", "PARIS PARIS PARIS PARIS PARIS", true},
    {"MenuItem5", "CQ CQ CQ DE QX7RTV QX7RTV AR K", true},
    {"MenuItem6", "QX7RTV DE QW3LMN QW3LMN PSE K", true},
    {"MenuItem7", "QW3LMN DE QX7RTV TNX FER CALL =", true},
    {"MenuItem8", "UR RST IS 599 599 =", false},
    {"MenuItem9", "MY NAME IS VELK VELK =", false},
    {"MenuItem10", "MY QTH IS CARVELLO CARVELLO =", false},
    {"MenuItem11", "HW? =", false},
    {"MenuItem12", "QW3LMN DE QX7RTV KN", false},
    {"MenuItem13", "QX7RTV DE QW3LMN GM DR VELK TNX FER RST =", true},
    {"MenuItem14", "UR RST IS 589 589 =", false},
    {"MenuItem15", "MY QTH IS SPRINGFIELD SPRINGFIELD =", false},
    {"MenuItem16", "MY NAME IS HOMER HOMER =", false},
    {"MenuItem17", "HR RIG RTX IS  FT101 ABT 100W OUT =", false},
    {"MenuItem18", "ANT IS HWEF =", false},
    {"MenuItem19", "TNX FER NICE QSO =", false},
    {"MenuItem20", "73 73 ES CUAGN =", false},
    {"MenuItem21", "QX7RTV DE QW3LMN SK SK EE", false},
    {"MenuItem22", "QW3LMN DE QX7RTV RR DR HOMER FB =", true},
    {"MenuItem23", "HR RIG IS KNW TS850S 100W ES ANT HEXBEAM =", false},
    {"MenuItem24", "TNX FER FB QSO =", false},
    {"MenuItem25", "73 GL CIAO = QW3LMN DE QX7RTV GL SK TU EE", false},
};

// While a file loads, the window handles its events whenever this much time has
// gone into reading and showing; a batch is small enough to keep within it.
constexpr qint64 kLoadSliceMs = 20;
constexpr qint64 kBytesPerBatch = 64 * 1024;

// Split play hands a line to the word splitter a piece at a time.
constexpr qsizetype kPieceChars = 4096;

}  // namespace

std::span<const Phrase> phraseMenu()
{
    return kPhrases;
}

TextSources::TextSources(TextControls& text, SetControls& sets, ItemPlayer& player, QObject* parent)
    : QObject(parent), text_(text), sets_(sets), player_(player)
{
}

void TextSources::LoadTextFile()
{
    const int generation = ++loadGeneration_;
    text_.clearMemo();
    loaded_.clear();
    if (fileName_.isEmpty())
        return;  // nothing was ever chosen: an empty memo says it all

    // The text goes into a draft that no view lays out while it fills; the memo
    // shows it once it is complete. Laid out batch by batch, a large file would
    // cost the memo seconds of layout.
    std::unique_ptr<MemoDraft> draft = text_.draftMemo();
    TextFileReader reader;
    if (reader.open(fileName_)) {
        // A text has no more characters than its file has bytes.
        loaded_.clear(qsizetype(reader.size()));
        QList<TextRow> rows;
        QElapsedTimer slice;
        slice.start();
        bool more = true;
        while (more) {
            rows.clear();
            more = reader.readRows(kBytesPerBatch, rows);
            draft->append(loaded_.append(rows));
            if (more && slice.hasExpired(kLoadSliceMs)) {
                pumpEvents();
                if (generation != loadGeneration_)
                    return;  // a newer load has taken over the memo; the draft goes
                slice.restart();
            }
        }
    }
    draft->show();
    if (reader.failed())
        text_.showMessage(tr("File handling error occurred. Details: %1").arg(reader.errorString()));
    if (loaded_.text().size() > 4)
        text_.setSplitEnabled(true);
}

void TextSources::PlayTextFile()
{
    if (text_.memoEmpty()) {
        text_.setStartTestOn(false);
        text_.showMessage(tr("Please choose a Text File first"));
        player_.StopPlayback();
        player_.SetPlayingState(false);
        text_.setSplitEnabled(false);
        return;
    }
    text_.setStopRequested(false);
    // The text as it is now: a file loaded while this one plays is played from
    // the next play on. (A copy shares the text until a load replaces it.)
    const QString text = loaded_.text();
    if (!text_.splitWords())
        player_.PlayText(text);
    else
        playWords(text);
    // The last words may still be queued ahead: they are heard before the stop.
    player_.WaitUntilHeard();
    player_.StopPlayback();
    player_.SetPlayingState(false);
}

void TextSources::playWords(const QString& text)
{
    WindowSink sink(sets_, player_);
    WordScript words(sink);
    for (qsizetype lineStart = 0; lineStart <= text.size() && !text_.stopRequested();) {
        qsizetype lineEnd = text.indexOf(QLatin1Char('\n'), lineStart);
        if (lineEnd < 0)
            lineEnd = text.size();
        // A line of megabytes goes to the splitter in pieces, never copied whole.
        for (qsizetype at = lineStart; at < lineEnd && !text_.stopRequested();) {
            qsizetype length = std::min(kPieceChars, lineEnd - at);
            if (at + length < lineEnd && text.at(at + length - 1).isHighSurrogate())
                ++length;  // a character outside the BMP stays in one piece
            const QByteArray piece = QStringView(text).mid(at, length).toUtf8();
            at += length;
            words.feed(std::string_view(piece.constData(), std::size_t(piece.size())), at == lineEnd);
        }
        lineStart = lineEnd + 1;
    }
}

void TextSources::ChkSplitFileChange()
{
    // A change while a file plays starts it again from its first line in the new
    // mode; while idle it only takes effect at the next play.
    if (text_.stopRequested())
        return;
    player_.runs().start([this] {
        player_.StopPlayback();
        // The Stop button stays lit for the restarted file.
        player_.SetPlayingState(true);
        PlayTextFile();
    });
}

}  // namespace ditmora::player
