// The program's texts reach an installed translation, and without one the
// window keeps its English texts.
#include "app/Translations.h"
#include "audio/AudioEngine.h"
#include "course/KochOrder.h"
#include "practice/SpeedControls.h"
#include "selftest/ScoreRules.h"
#include "support/TestSupport.h"
#include "ui/FormMain.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTranslator>
#include <gtest/gtest.h>

#include <memory>

using namespace ditmora;

namespace {

// Takes out whatever translators a test installed, so that the tests after it
// see the English texts again.
void removeTranslators()
{
    for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly)) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
}

class TranslationTest : public ::testing::Test {
protected:
    void SetUp() override { engine.open(-1); }
    void TearDown() override { removeTranslators(); }

    audio::AudioEngine engine;
};

TEST_F(TranslationTest, WithoutTranslationTheWindowKeepsItsEnglishTexts)
{
    // No translation for this language anywhere the program looks.
    EXPECT_TRUE(app::installTranslations(QLocale(QLocale::Japanese), app::translationFolders()).isEmpty());
    EXPECT_TRUE(qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly).isEmpty());
    ui::FormMain form(engine);
    EXPECT_EQ(form.BtnPlaySelected->text(), QStringLiteral("Play set"));
    EXPECT_EQ(form.SpinEditSpeed->toolTip(),
              QStringLiteral("Words per minute\nThe highest speeds may be\ninaccurate on slow computers"));
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("EditText"))->accessibleName(), QStringLiteral("Text to play"));
}

#ifdef DITMORA_TEST_TRANSLATION_DIR
TEST_F(TranslationTest, AnInstalledTranslationReachesCaptionsAccessibleNamesAndMessages)
{
    const QString loaded =
        app::installTranslations(QLocale(QLocale::Esperanto), {QStringLiteral("/nonexistent"),
                                                               QStringLiteral(DITMORA_TEST_TRANSLATION_DIR)});
    ASSERT_TRUE(loaded.endsWith(QStringLiteral("ditmora_eo.qm"))) << loaded.toStdString();
    ui::FormMain form(engine);
    EXPECT_EQ(form.BtnPlaySelected->text(), QStringLiteral("Ludi aron"));
    EXPECT_EQ(form.SpinEditSpeed->toolTip(), QStringLiteral("Vortoj po minuto"));
    EXPECT_EQ(form.findChild<QWidget*>(QStringLiteral("EditText"))->accessibleName(), QStringLiteral("Ludota teksto"));
    // A text the fixture leaves out stays in English.
    EXPECT_EQ(form.BtnPlayText->text(), QStringLiteral("Play text"));
    // The logic below the window translates too.
    EXPECT_EQ(course::parseOwnOrder("   ").error, "La ordo estas malplena.");
    const std::unique_ptr<QComboBox> spacing(course::makeSpacingCombo(nullptr));
    EXPECT_EQ(spacing->itemText(1), QStringLiteral("Wordsworth (nur vortaj paŭzoj)"));
    // The results list is coloured by the words it is written with, translated
    // too (here with the number before the word).
    EXPECT_EQ(selftest::CorrectResultText(4), QStringLiteral("004s bone"));
    EXPECT_EQ(selftest::ResultRowColor(selftest::CorrectResultText(4)), selftest::kVerdictGreen);
    EXPECT_EQ(selftest::ResultRowColor(selftest::TimeoutResultText()), selftest::kVerdictBlack);
    EXPECT_EQ(selftest::ResultRowColor(QStringLiteral("E")), selftest::kVerdictRed);
}
#else
TEST_F(TranslationTest, AnInstalledTranslationReachesCaptionsAccessibleNamesAndMessages)
{
    GTEST_SKIP() << "built without Qt's Linguist tools";
}
#endif

}  // namespace
