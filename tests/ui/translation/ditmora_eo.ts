<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- A few of the program's texts in Esperanto: enough to show that the texts
     of the window, of its accessible names and of the logic below it reach an
     installed translation under the context the template gives them. -->
<TS version="2.1" language="eo">
<context>
    <name>ditmora::ui::FormMain</name>
    <message>
        <source>Play set</source>
        <translation>Ludi aron</translation>
    </message>
    <message>
        <source>Words per minute
The highest speeds may be
inaccurate on slow computers</source>
        <translation>Vortoj po minuto</translation>
    </message>
</context>
<context>
    <name>Accessibility</name>
    <message>
        <source>Text to play</source>
        <translation>Ludota teksto</translation>
    </message>
</context>
<context>
    <name>SpeedControls</name>
    <message>
        <source>Wordsworth (word gaps only)</source>
        <translation>Wordsworth (nur vortaj paŭzoj)</translation>
    </message>
</context>
<context>
    <name>ScoreRules</name>
    <message>
        <source>Ok %1s</source>
        <translation>%1s bone</translation>
    </message>
    <message>
        <source>Timeout</source>
        <translation>Tempolimo</translation>
    </message>
</context>
<context>
    <name>KochOrder</name>
    <message>
        <source>The order is empty; type the characters in the order they are to be learned.</source>
        <translation>La ordo estas malplena.</translation>
    </message>
</context>
</TS>
