#pragma once

#include <QFont>
#include <QString>

#include <initializer_list>
#include <utility>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class QWidget;

// The main window's building blocks: controls made with their objectName, the
// panel's columns and the captions' measures.
namespace ditmora::ui::parts {

// Creates a widget with its objectName set, so tests and tools find every control
// by the name the rest of the code uses.
template <class W, class... Args>
W* named(const char* name, Args&&... args)
{
    auto* w = new W(std::forward<Args>(args)...);
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QSpinBox* spinBox(const char* name, int min, int max, int value);

QSlider* slider(const char* name, int min, int max, int value);

QCheckBox* checkBox(const char* name, const QString& caption, bool checked, const QString& hint = {});

// A column of the control panel: its group boxes stacked from the top, as wide
// as their contents need at least; a wider window shares its extra width out
// among the columns (by the stretch each column is given where it is placed).
QWidget* panelColumn(std::initializer_list<QWidget*> boxes);

QFont underlined(QFont font);

QFont boldPixels(QFont font, int pixels);

// Lets a command button be as narrow as its caption needs: the style's usual
// minimum (80 px in Fusion) would add up across a row to more than the panel
// has at the first-run width. A wider window still widens them.
void narrowToCaption(QPushButton* button);

// The width the widest of `captions` takes in `label`'s font.
int widestCaption(const QLabel* label, std::initializer_list<QString> captions);

// The width a group box needs to show `title` whole, frame included.
int groupTitleWidth(QGroupBox* box, const QString& title);

// The self test's dark green panels with their large yellow captions.
QLabel* darkPanel(const char* name, const QString& caption, int pixels);

}  // namespace ditmora::ui::parts
