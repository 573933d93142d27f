#pragma once

#include <QByteArray>
#include <QString>

namespace ditmora::player {

// What the speech says before a character in Each Char mode: its spoken name.
// Only the playable codes 33..90 have one; the player passes 0 for a character
// without a Morse code, which is therefore never spoken.
QString characterName(int ch);

// The sentence said once before a short text in Whole Text mode: the spoken name
// of each byte from "!" to "Z" (characters without a Morse code included), each
// followed by a space. Other bytes (spaces, bytes of multi-byte characters) add
// nothing. `upper` is the upper-cased text.
QString namesSentence(const QByteArray& upper);

}  // namespace ditmora::player
