/*
 * Keeps the self test's score and its results list: the counters inherited from ScoreCount, the
 * score panel, the group's caption and a three-column table with one row per judged attempt. The
 * constructor wires the Reset button and the "Show results" box and lays out an empty table.
 * refreshScore rewrites the panel and caption from CorrectCount, AttemptCount and CorrectSeconds,
 * so it has to follow any change to them; resetting zeroes all three and empties the table and the
 * answer field.
 */
#include "ui/selftest/ScoreBoard.h"

#include "player/SetRules.h"
#include "selftest/ScoreRules.h"
#include "widgets/Contrast.h"
#include "ui/selftest/SelfTestControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace ditmora::selftest {

namespace {

// Pixel widths of the number, sent and received columns; with the frame on both sides they fix the
// table's width, e.g. 30 + 70 + 70 = 170 plus twice the frame width.
constexpr int kColumnWidths[] = {30, 70, 70};

}  // namespace

ScoreBoard::ScoreBoard(SelfTestControls& controls, QObject* parent) : QObject(parent), controls_(controls)
{
    connect(controls.resetScoreButton(), &QPushButton::clicked, this, &ScoreBoard::BtnResetScoreClick);
    connect(controls.showResultsCheck(), &QCheckBox::toggled, this, &ScoreBoard::ChkShowResultsClick);
    layOutResults();
}

void ScoreBoard::layOutResults()
{
    QTableWidget* grid = controls_.resultsTable();
    // clearContents drops the items but keeps the rows, so the row count is set to zero as well to
    // empty the list.
    grid->clearContents();
    grid->setRowCount(0);
    grid->setColumnCount(3);
    grid->setHorizontalHeaderLabels({tr("N"), tr("Sent"), tr("Received")});
    int width = 0;
    for (int c = 0; c < 3; ++c) {
        grid->setColumnWidth(c, kColumnWidths[c]);
        width += kColumnWidths[c];
    }
    grid->setFixedWidth(width + 2 * grid->frameWidth());
}

void ScoreBoard::BtnResetScoreClick()
{
    // The panel is written directly and the caption goes back to plain "Score", rather than both
    // being rebuilt from the counters by refreshScore.
    controls_.scorePanel()->setText(QStringLiteral("0/0"));
    layOutResults();
    AttemptCount = 0;
    CorrectCount = 0;
    controls_.answerBox()->clear();
    controls_.focusAnswerBox();
    controls_.scoreBox()->setTitle(tr("Score"));
    CorrectSeconds = 0;
}

void ScoreBoard::ChkShowResultsClick()
{
    controls_.resultsTable()->setVisible(controls_.showResultsCheck()->isChecked());
    controls_.focusAnswerBox();
}

void ScoreBoard::refreshScore()
{
    controls_.scorePanel()->setText(ScorePanelText(CorrectCount, AttemptCount));
    controls_.scoreBox()->setTitle(ScoreCaption(CorrectCount, AttemptCount, CorrectSeconds));
}

void ScoreBoard::addResultRow(int attempt, const QString& sent, const QString& received)
{
    QTableWidget* grid = controls_.resultsTable();
    // The new row goes after the last one, so r is its index: with 4 rows listed, row 4 is added
    // as the fifth.
    const int r = grid->rowCount();
    grid->setRowCount(r + 1);
    // The whole row takes the verdict's colour; the number cell is drawn like a
    // header, as the fixed first column it is.
    const WinColor color = ResultRowColor(received);
    const QBrush verdict(ui::ownOrDesktop(toQColor(color), QPalette::Text));
    // Colour is not the only sign of a wrong answer: it is struck through, and a
    // screen reader says the verdict with it.
    const bool wrong = color == kVerdictRed;
    const QString cells[] = {QString::fromStdString(player::ThreeDigits(attempt)), sent, received};
    for (int c = 0; c < 3; ++c) {
        auto* item = new QTableWidgetItem(cells[c]);
        item->setForeground(verdict);
        // With only ItemIsEnabled, the cells can be neither selected nor edited.
        item->setFlags(Qt::ItemIsEnabled);
        if (c == 0)
            item->setBackground(grid->palette().brush(QPalette::Button));
        if (c == 2 && wrong) {
            QFont font = grid->font();
            font.setStrikeOut(true);
            item->setFont(font);
            item->setData(Qt::AccessibleTextRole, tr("wrong: %1").arg(received));
        }
        grid->setItem(r, c, item);
    }
    // Making the sent cell of the new row current and scrolling to it keeps the latest attempt in
    // view.
    grid->setCurrentCell(r, 1);
    grid->scrollToItem(grid->item(r, 1));
}

int ScoreBoard::resultRows() const
{
    return controls_.resultsTable()->rowCount();
}

}  // namespace ditmora::selftest
