/*
 * Builds the main window's menu bar and its Practice menu, and opens the learning windows from it.
 * Each window is created the first time it is asked for and is only shown and raised after that.
 * The host's functions are called when a window is built, so each window gets the settings file,
 * pitch and speed as they are at that moment. The "Weak characters first" action keeps the
 * history's option and the settings file in step, and the course menu's weighting reads that
 * option. Notices from the history store are written into the host's status label.
 */
#include "practice/PracticeMenu.h"

#include "practice/CourseMenu.h"
#include "practice/SendingWindow.h"
#include "morse/StandardSynth.h"
#include "selftest/SpokenResults.h"
#include "settings/Catalogue.h"
#include "settings/SettingsFile.h"
#include "practice/DrillWindow.h"
#include "stats/LearnerHistory.h"
#include "practice/StatsWindow.h"
#include "practice/ExportAudioWindow.h"

#include <QAction>
#include <QLabel>

#include <algorithm>
#include <memory>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace ditmora::ui {

namespace {

// A window opened from the menu comes to the front with the keyboard in it,
// whether it is new or was open behind the main window.
void bringUp(QWidget* window)
{
    // The window must be shown before raising and activating it mean anything, so the order
    // matters for a window that is new or hidden.
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

// Parented to the main window, so this object is destroyed with it.
PracticeMenu::PracticeMenu(PracticeHost host) : QObject(host.window), host_(std::move(host))
{
    bar_ = new QMenuBar(host_.window);
    bar_->setObjectName("MenuBarMain");
    bar_->setAccessibleName(tr("Menu bar"));
    menu_ = bar_->addMenu(tr("&Practice"));
    menu_->setObjectName("MenuPractice");

    stats::LearnerHistory* history = host_.history;
    course_ = new course::CourseMenu(
        menu_, host_.window,
        {host_.engine, settingsFile(), host_.pitch, host_.mainPlaying,
         [history](const std::string& lesson) -> std::function<double(char)> {
             // The option is asked each time a lesson wants weights, so toggling it applies from
             // the next request on. With no history, or the option off, an empty function is
             // returned.
             if (!history || !history->weakFirst())
                 return {};
             // Shared so every copy of the returned function uses one weighting; the lesson's
             // bytes are read as Latin-1.
             auto weights = std::make_shared<stats::WeakCharacters>(
                 history->weighting(QString::fromLatin1(lesson.data(), qsizetype(lesson.size()))));
             return [weights](char ch) { return weights->weight(QChar::fromLatin1(ch)); };
         }},
        host_.setStandardTiming);
    course_->recordInto(history);
    addHistoryEntries();

    QAction* exportAudio = menu_->addAction(tr("Export &audio..."));
    exportAudio->setObjectName("ActionExportAudio");
    exportAudio->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    connect(exportAudio, &QAction::triggered, this, [this] {
        bringUp(exportWindow());
    });
}

// The learning windows it made go with it (see its members).
PracticeMenu::~PracticeMenu() = default;

ExportAudioWindow* PracticeMenu::exportWindow()
{
    // Unlike the unique_ptr windows, the export window is parented to the main window and owned by
    // Qt.
    if (!exportWindow_)
        exportWindow_ = new ExportAudioWindow(host_.exportPlan, settingsFile(), host_.window);
    return exportWindow_;
}

void PracticeMenu::closeLearningWindows()
{
    // The course window and the export window may not exist yet; null entries are skipped by the
    // loop.
    const std::initializer_list<QWidget*> windows{course_->window(), drillWindow_.get(), sendingWindow_.get(),
                                                  statsWindow_.get(), exportWindow_};
    for (QWidget* window : windows)
        if (window)
            window->close();
}

QString PracticeMenu::settingsFile() const
{
    // With no settingsFile function, the result is an empty path.
    return host_.settingsFile ? host_.settingsFile() : QString();
}

void PracticeMenu::addHistoryEntries()
{
    QAction* statistics = menu_->addAction(tr("&Statistics..."), this, &PracticeMenu::showStatistics);
    statistics->setObjectName("ActionStatistics");
    statistics->setShortcut(QKeySequence(tr("Ctrl+Shift+S")));
    QAction* drill = menu_->addAction(tr("Character &drill..."), this, &PracticeMenu::showDrill);
    drill->setObjectName("ActionCharacterDrill");
    drill->setShortcut(QKeySequence(tr("Ctrl+Shift+D")));

    QAction* sending = menu_->addAction(tr("S&ending practice..."), this, &PracticeMenu::showSending);
    sending->setObjectName("ActionSendingPractice");
    sending->setShortcut(QKeySequence(tr("Ctrl+Shift+K")));

    weakFirst_ = menu_->addAction(tr("&Weak characters first"));
    weakFirst_->setObjectName("ActionWeakFirst");
    weakFirst_->setCheckable(true);
    weakFirst_->setToolTip(tr("Random letters, digits, signs and groups, and the Koch course's groups, come more often the more you miss them"));
    // Loaded before `toggled` is connected, so setChecked here does not write the value straight
    // back to the file.
    loadWeakFirst();
    connect(weakFirst_, &QAction::toggled, this, [this](bool on) {
        host_.history->setWeakFirst(on);
        saveWeakFirst(on);
    });

    // Said once, in the status line, in plain words. The status line is
    // narrow: a long sentence is cut to its width there and stays whole in
    // its tooltip (and in the statistics window).
    auto say = [this](const QString& text) {
        QLabel* label = host_.status;
        // Elided to the label's width, but never to less than 120 pixels, so a label not yet laid
        // out still shows the start of the sentence.
        label->setText(label->fontMetrics().elidedText(text, Qt::ElideRight, std::max(label->width(), 120)));
        label->setToolTip(text);
        label->setAccessibleDescription(text);  // a screen reader gets the whole sentence too
    };
    // Both kinds of store message go through the same `say`, each replacing what the status line
    // showed before.
    connect(&host_.history->store(), &stats::HistoryStore::problemFound, this, say);
    connect(&host_.history->store(), &stats::HistoryStore::noticed, this, say);
}

void PracticeMenu::loadWeakFirst()
{
    const settings::SettingsFile file(settingsFile());
    // When the file keeps nothing, the action stays unchecked and the history's option is left as
    // it was.
    if (!file.keeps())
        return;
    const bool on = file.value(settings::practice::kWeakFirst);
    weakFirst_->setChecked(on);
    host_.history->setWeakFirst(on);
}

void PracticeMenu::saveWeakFirst(bool on)
{
    // A fresh SettingsFile is made for each save, from the path as it is at that moment.
    settings::SettingsFile(settingsFile()).store(settings::practice::kWeakFirst, on);
}

void PracticeMenu::showStatistics()
{
    if (!statsWindow_) {
        statsWindow_ = std::make_unique<stats::StatsWindow>(*host_.history);
        // showDrill builds the drill window if needed, so drillWindow_ is set before
        // drillCharacters is called.
        connect(statsWindow_.get(), &stats::StatsWindow::drillRequested, this, [this](const QString& characters) {
            showDrill();
            drillWindow_->drillCharacters(characters);
        });
    }
    // Reloaded on every opening, so an already built window also shows answers recorded since it
    // was last shown.
    statsWindow_->reload();
    bringUp(statsWindow_.get());
}

void PracticeMenu::showSending()
{
    if (!sendingWindow_) {
        keying::SendingWindow::Environment env;
        env.engine = host_.engine;
        env.settingsFile = settingsFile();
        env.pitch = host_.pitch;
        env.mainPlaying = host_.mainPlaying;
        env.history = host_.history;
        sendingWindow_ = std::make_unique<keying::SendingWindow>(std::move(env));
    }
    bringUp(sendingWindow_.get());
}

void PracticeMenu::showDrill()
{
    if (!drillWindow_) {
        stats::DrillWindow::Sound sound;
        // Speed and frequency are read once, when the window is built; `pitch` is passed as the
        // function itself, so the drill can ask for it again later.
        sound.wpm = host_.wpm();
        sound.frequency = host_.pitch();
        sound.pitch = host_.pitch;
        sound.settingsFile = settingsFile();
        drillWindow_ = std::make_unique<stats::DrillWindow>(*host_.engine, *host_.history, sound);
        // The connection is made only if spoken results exist when the drill window is first
        // built; it is not added later.
        if (selftest::SpokenResults* spoken = host_.spokenResults ? host_.spokenResults() : nullptr)
            connect(drillWindow_.get(), &stats::DrillWindow::ended, spoken, &selftest::SpokenResults::speakDrillResult);
    }
    bringUp(drillWindow_.get());
}

}  // namespace ditmora::ui
