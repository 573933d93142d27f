#pragma once

#include <QObject>
#include <QString>

namespace ditmora::ui {
class FormMain;
}

namespace ditmora::speech {

// Spoken character names. SpeakText returns once the text has been heard, after
// at most 5 s, or at a stop request; tones and noise are paused meanwhile.
class Speech : public QObject {
    Q_OBJECT
public:
    explicit Speech(ui::FormMain& form);
    ~Speech() override;

    void SpeakText(const QString& text);
    void chkVoiceClick();
    // False when no speech engine could be started here.
    bool available() const;

private:
    ui::FormMain& form_;
};

}  // namespace ditmora::speech
