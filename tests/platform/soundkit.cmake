# Tests of the sound kit: voice files, MIDI files, the effect channel, the sequencer and the countdown.
zoa_add_test_suite(soundkit_tests
  SOURCES
    platform_fixture.cpp
    soundkit_fixtures.cpp
    soundkit_voc_test.cpp
    soundkit_midi_test.cpp
    soundkit_effect_test.cpp
    soundkit_music_test.cpp
  LIBS zoa_platform)
