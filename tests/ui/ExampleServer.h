#pragma once

#include "update/UpdateSettings.h"

namespace ditmora::test {

// Update settings that name a server, a chat and a contact, so the About and
// update dialogs show every line they can.
inline update::UpdateSettings withServer()
{
    update::UpdateSettings s;
    s.host = "ditmora.example.org";
    s.chatLink = "https://chat.example.org/join/ditmora";
    s.contactAddress = "author@example.org";
    s.setupFileName = "ditmorasetup.run";
    return s;
}

}  // namespace ditmora::test
