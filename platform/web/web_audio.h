// The web host's sound: the mix rendered in step with the browser's clock into a ring the page's audio
// node reads (page.js), so that the speaker, effects and tunes run on time whether or not the browser
// plays sound yet (it does only after the user's first gesture).
#pragma once

#include <cstdint>

void webAudioOpen(uint64_t nowMicros);
void webAudioClose();
// Renders the mix up to nowMicros plus the ring's lead; what the page has not taken by then is dropped.
void webAudioRenderTo(uint64_t nowMicros);
