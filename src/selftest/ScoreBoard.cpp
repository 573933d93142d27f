/*
 * Keeps the self test's score on the main form: the counters, the score panel, the score group's
 * caption and the results grid. It is a child of the form and is wired to the reset button and the
 * show-results box when it is built. Callers change the counters, then call refreshScore and
 * addResultRow. TestMode reads resultRows so that a new run numbers its attempts on from the rows
 * already listed.
 */
#include "selftest/ScoreBoard.h"

#include "player/SetRules.h"
#include "selftest/ScoreRules.h"
#include "ui/Contrast.h"
#include "ui/FormMain.h"

#include <QHeaderView>
#include <QTableWidget>

namespace ditmora::selftest {

namespace {

// Widths of the N, Sent and Received columns; their sum, 170, plus a frame edge on each side fixes
// the grid's width.
constexpr int kColumnWidths[] = {30, 70, 70};

}  // namespace

ScoreBoard::ScoreBoard(ui::FormMain& form) : QObject(&form), form_(form)
{
    connect(form.BtnResetScore, &QPushButton::clicked, this, &ScoreBoard::BtnResetScoreClick);
    connect(form.ChkShowResults, &QCheckBox::toggled, this, &ScoreBoard::ChkShowResultsClick);
    layOutResults();
}

void ScoreBoard::layOutResults()
{
    QTableWidget* grid = form_.StringGrid1;
    // Clearing the contents leaves the rows in place, so the row count is set to zero as well.
    grid->clearContents();
    grid->setRowCount(0);
    grid->setColumnCount(3);
    grid->setHorizontalHeaderLabels({QStringLiteral("N"), QStringLiteral("Sent"), QStringLiteral("Received")});
    int width = 0;
    for (int c = 0; c < 3; ++c) {
        grid->setColumnWidth(c, kColumnWidths[c]);
        width += kColumnWidths[c];
    }
    grid->setFixedWidth(width + 2 * grid->frameWidth());
}

void ScoreBoard::BtnResetScoreClick()
{
    form_.PanelScore->setText(QStringLiteral("0/0"));
    layOutResults();
    AttemptCount = 0;
    CorrectCount = 0;
    form_.EditSelfTest->clear();
    form_.Setfocusontext();
    // The caption goes back to plain "Score", as ScoreCaption has nothing to show before an
    // attempt.
    form_.GroupBoxScore->setTitle(QStringLiteral("Score"));
    CorrectSeconds = 0;
}

void ScoreBoard::ChkShowResultsClick()
{
    form_.StringGrid1->setVisible(form_.ChkShowResults->isChecked());
    form_.Setfocusontext();
}

void ScoreBoard::refreshScore()
{
    form_.PanelScore->setText(ScorePanelText(CorrectCount, AttemptCount));
    form_.GroupBoxScore->setTitle(ScoreCaption(CorrectCount, AttemptCount, CorrectSeconds));
}

void ScoreBoard::addResultRow(int attempt, const QString& sent, const QString& received)
{
    QTableWidget* grid = form_.StringGrid1;
    const int r = grid->rowCount();
    // The new row is appended at index r, the old row count.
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
        // Enabled only: the cells can be neither edited nor selected.
        item->setFlags(Qt::ItemIsEnabled);
        if (c == 0)
            item->setBackground(grid->palette().brush(QPalette::Button));
        if (c == 2 && wrong) {
            QFont font = grid->font();
            font.setStrikeOut(true);
            item->setFont(font);
            item->setData(Qt::AccessibleTextRole, QStringLiteral("wrong: ") + received);
        }
        grid->setItem(r, c, item);
    }
    // The newest row becomes current and is scrolled into view, so the latest result stays
    // visible.
    grid->setCurrentCell(r, 1);
    grid->scrollToItem(grid->item(r, 1));
}

int ScoreBoard::resultRows() const
{
    return form_.StringGrid1->rowCount();
}

}  // namespace ditmora::selftest
