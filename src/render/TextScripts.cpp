/*
 * Plays a typed text or a text file through an ItemRenderer, after a lead-in pause (for a typed
 * text only when it is played as a set). Whole text goes out as one item. Word by word, lines are
 * fed to a WordScript that reports to the renderer through an ItemRendererSink. Files are read in
 * batches of rows by a TextFileReader, and progress() is computed from the counters each play loop
 * advances, not from the frame count.
 */
#include "render/TextScripts.h"

#include "player/TextFileReader.h"
#include "player/WordScript.h"
#include "render/ItemRenderer.h"
#include "render/SetScripts.h"

#include <QCoreApplication>
#include <QLocale>

#include <string>
#include <vector>

namespace ditmora::render {

namespace {

// About this much of a file is read at a time.
constexpr qint64 kBatchBytes = 64 * 1024;

}  // namespace

TextScript::TextScript(QString text, bool wordByWord, bool asSet)
    : text_(std::move(text)), wordByWord_(wordByWord), asSet_(asSet)
{
}

bool TextScript::play(ItemRenderer& renderer, QString*)
{
    if (asSet_)
        renderer.pause(kSetLeadInMs);
    if (!wordByWord_) {
        renderer.playText(text_);
        renderer.answer(text_);
        // The whole text counts as played at once, so progress jumps to 1.
        done_ = text_.size();
        return true;
    }
    ItemRendererSink sink(renderer);
    player::WordScript words(sink);
    const QStringList lines = text_.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (renderer.stopped())
            break;
        const QByteArray bytes = line.toUtf8();
        // Each line produced by splitting on newlines is complete, so it is always fed as ending
        // its line.
        words.feed(std::string_view(bytes.constData(), std::size_t(bytes.size())), true);
        // The 1 counts the newline that split removed. With "AB\nC" (4 characters), done_ reaches
        // 3 and then 5, which progress() caps at 1.
        done_ += line.size() + 1;
    }
    return true;
}

double TextScript::progress(std::int64_t) const
{
    return text_.isEmpty() ? 1.0 : std::min(1.0, double(done_) / double(text_.size()));
}

FileScript::FileScript(QString path, bool wordByWord) : path_(std::move(path)), wordByWord_(wordByWord) {}

double FileScript::progress(std::int64_t) const
{
    // Before the file is opened, or when it is empty, no share of it can be computed.
    if (size_ <= 0)
        return 0.0;
    // With 3 passes, pass 1 and half the bytes read, this gives (1 + 0.5) / 3 = 0.5.
    return std::min(1.0, (double(pass_) + double(read_) / double(size_)) / double(passes_));
}

bool FileScript::play(ItemRenderer& renderer, QString* error)
{
    renderer.pause(kSetLeadInMs);
    return wordByWord_ ? playWords(renderer, error) : playWhole(renderer, error);
}

bool FileScript::playWords(ItemRenderer& renderer, QString* error)
{
    player::TextFileReader reader;
    if (!reader.open(path_)) {
        *error = path_ + QStringLiteral(": ") + reader.errorString();
        return false;
    }
    size_ = reader.size();
    ItemRendererSink sink(renderer);
    player::WordScript words(sink);
    QList<player::TextRow> rows;
    bool more = true;
    while (more && !renderer.stopped()) {
        rows.clear();
        more = reader.readRows(kBatchBytes, rows);
        // This is an estimate: a whole batch is counted even when fewer bytes came, capped at the
        // file size.
        read_ = std::min(size_, read_ + kBatchBytes);
        for (qsizetype i = 0; i < rows.size() && !renderer.stopped(); ++i) {
            // A row ends its line unless the next row carries it on.
            const bool lineEnds = i + 1 < rows.size() ? !rows[i + 1].continuation : !more;
            const QByteArray bytes = rows[i].text.toUpper().toUtf8();
            words.feed(std::string_view(bytes.constData(), std::size_t(bytes.size())), lineEnds);
        }
    }
    if (reader.failed()) {
        *error = path_ + QStringLiteral(": ") + reader.errorString();
        return false;
    }
    return true;
}

bool FileScript::playWhole(ItemRenderer& renderer, QString* error)
{
    // The repeats of a whole text read the file again; a short file (the window
    // names its characters) is played as the text it is.
    const RenderSettings& s = renderer.settings();
    // Playing each character alone takes one pass; otherwise the file is read once per repeat.
    passes_ = s.eachChar ? 1 : s.repeats;
    for (pass_ = 0; pass_ < passes_ && !renderer.stopped(); ++pass_) {
        player::TextFileReader reader;
        if (!reader.open(path_)) {
            *error = path_ + QStringLiteral(": ") + reader.errorString();
            return false;
        }
        size_ = reader.size();
        read_ = 0;
        if (size_ == 0) {
            *error = QCoreApplication::translate("TextScripts", "the text file is empty");
            return false;
        }
        QList<player::TextRow> rows;
        bool more = true;
        bool first = true;
        // A file of up to 64 bytes is joined into one string, with rows put on new lines unless
        // they continue the previous one, and played with playText. The function returns after
        // that first pass.
        if (size_ <= 64) {
            QString text;
            while (more) {
                rows.clear();
                more = reader.readRows(kBatchBytes, rows);
                for (const player::TextRow& row : rows) {
                    if (!first && !row.continuation)
                        text += QLatin1Char('\n');
                    first = false;
                    text += row.text.toUpper();
                }
            }
            if (reader.failed()) {
                *error = path_ + QStringLiteral(": ") + reader.errorString();
                return false;
            }
            renderer.playText(text);
            return true;
        }
        // Longer files stream into one item: each row's bytes are added as they are read, with the
        // same newline rule.
        renderer.beginItem();
        while (more && !renderer.stopped()) {
            rows.clear();
            more = reader.readRows(kBatchBytes, rows);
            read_ = std::min(size_, read_ + kBatchBytes);
            for (const player::TextRow& row : rows) {
                QByteArray bytes;
                if (!first && !row.continuation)
                    bytes += '\n';
                first = false;
                bytes += QLocale().toUpper(row.text.toUpper()).toUtf8();
                renderer.itemBytes(bytes);
            }
        }
        if (reader.failed()) {
            *error = path_ + QStringLiteral(": ") + reader.errorString();
            return false;
        }
        renderer.endItem();
        if (s.eachChar)
            break;
        // A text gap separates one pass from the next; with eachChar the loop has already been
        // left.
        renderer.textGap();
    }
    return true;
}

}  // namespace ditmora::render
