/*
 * Feeds recipe texts to the parser and checks both the structure that comes back and the errors
 * for faulty input. The successful cases follow a text through instruments, patterns and tracks
 * down to single notes with tick positions, frequencies and source lines. The failing cases catch
 * RecipeError and compare its file, line and message, since an author finds a mistake through
 * these. Line numbers count from 1 within the text, so adding or removing a line in a recipe
 * string shifts the expected numbers.
 */
#include "NoteSyntax.h"
#include "RecipeError.h"
#include "RecipeParser.h"

#include <gtest/gtest.h>

#include <string>

using namespace Regolith::Sfx;

namespace {

// Short name for one beat in ticks. The positions below are written in it, so they read as beats:
// 12 * q is three bars of four.
constexpr std::int64_t q = k_TicksPerQuarter;

// One voice that sets nearly everything a voice can hold. The expected values are distinct from
// one another in most places, so a setting stored in the wrong field shows up.
TEST(RecipeParser, ReadsVoicesWithTheirSoundSettings) {
    const Recipe recipe = ParseRecipe(R"(# a laser
peak -3
voice
  wave square duty=0.25   # narrow pulse
  pitch A5
  slide to=220 time=0.1 curve=linear
  vibrato rate=6 depth=0.5 delay=0.05
  adsr attack=0.01 decay=0.2 sustain=0.4 release=0.3
  lowpass 3000 to=500 time=0.2
  highpass 100
  gain 0.8
  start 0.25
  length 0.5
  echo delay=0.1 feedback=0.3 mix=0.4
end
)",
                                      "laser.sfx");
    EXPECT_DOUBLE_EQ(recipe.peakDb, -3.0);
    ASSERT_EQ(recipe.voices.size(), 1u);
    const Voice& voice = recipe.voices[0];
    EXPECT_EQ(voice.line, 3);
    EXPECT_EQ(voice.sound.wave, Waveform::Square);
    EXPECT_DOUBLE_EQ(voice.sound.duty, 0.25);
    EXPECT_DOUBLE_EQ(voice.sound.pitch, 880.0);
    EXPECT_TRUE(voice.sound.slide.enabled);
    // With to= the target is a frequency in hertz; relative stays false and the 220 is stored as
    // written.
    EXPECT_FALSE(voice.sound.slide.relative);
    EXPECT_DOUBLE_EQ(voice.sound.slide.target, 220.0);
    EXPECT_EQ(voice.sound.slide.curve, SlideCurve::Linear);
    EXPECT_DOUBLE_EQ(voice.sound.vibrato.depth, 0.5);
    EXPECT_DOUBLE_EQ(voice.sound.envelope.sustain, 0.4);
    EXPECT_DOUBLE_EQ(voice.sound.lowpass.to, 500.0);
    EXPECT_DOUBLE_EQ(voice.sound.highpass.cutoff, 100.0);
    EXPECT_DOUBLE_EQ(voice.start, 0.25);
    EXPECT_DOUBLE_EQ(voice.length, 0.5);
    EXPECT_DOUBLE_EQ(voice.echo.feedback, 0.3);
}

TEST(RecipeParser, AVoiceWithoutLengthIsHeldForItsAttackAndDecay) {
    const Recipe recipe = ParseRecipe("voice\n wave noise\n adsr attack=0.01 decay=0.2 sustain=0\nend\n", "t.sfx");
    // No length line is given, so the hold time is attack plus decay: 0.01 + 0.2 = 0.21 s. With
    // sustain=0 nothing would be heard beyond that point.
    EXPECT_DOUBLE_EQ(recipe.voices[0].length, 0.21);
}

TEST(RecipeParser, UseCopiesAnInstrumentAndLaterLinesOverrideIt) {
    // The voice takes over wave and gain from knock but sets its own pitch after the use line, so
    // 80 must win over 95. The instrument itself makes no voice: one voice is expected, not two.
    const Recipe recipe = ParseRecipe(R"(
instrument knock
  wave sine
  pitch 95
  gain 0.5
end
voice
  use knock
  pitch 80
end
)",
                                      "t.sfx");
    ASSERT_EQ(recipe.voices.size(), 1u);
    EXPECT_EQ(recipe.voices[0].sound.wave, Waveform::Sine);
    EXPECT_DOUBLE_EQ(recipe.voices[0].sound.gain, 0.5);
    EXPECT_DOUBLE_EQ(recipe.voices[0].sound.pitch, 80.0);
}

TEST(RecipeParser, TracksBecomeTimedNotesWithChordsHitsPatternsAndTransposition) {
    const Recipe recipe = ParseRecipe(R"(
tempo 120
bars 3
instrument lead
  wave square
end
instrument kick
  wave sine
  pitch 150
end
pattern riff
  notes C4 8 E4 8
end
track melody
  instrument lead
  notes C4,E4,G4 4 r 8 kick 8
  play riff times=2 transpose=2
  notes | kick 4 r 2. | A4 1
end
)",
                                      "t.sfx");
    ASSERT_EQ(recipe.tracks.size(), 1u);
    const Track& track = recipe.tracks[0];
    EXPECT_EQ(track.lengthTicks, 12 * q);
    // Rests move the time on without making a note: three chord notes, one kick, four riff notes,
    // one more kick and the final A4 make ten.
    ASSERT_EQ(track.notes.size(), 10u);
    // the chord: three notes at once
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(track.notes[i].startTick, 0);
        EXPECT_EQ(track.notes[i].lengthTicks, q);
    }
    // Chord members keep their written order, so index 2 is G4, MIDI note 67.
    EXPECT_NEAR(track.notes[2].frequency, NoteFrequency(67), 1e-9);
    // the hit after a rest plays the kick at its own pitch
    EXPECT_EQ(track.notes[3].startTick, q + q / 2);
    EXPECT_DOUBLE_EQ(track.notes[3].frequency, 150.0);
    // A note refers to its sound by index into recipe.sounds. The sine shows that the hit uses the
    // kick's sound and not the track's own square lead.
    EXPECT_EQ(recipe.sounds[static_cast<std::size_t>(track.notes[3].soundIndex)].wave, Waveform::Sine);
    // the riff twice, a whole tone up
    const int riff[] = {62, 66, 62, 66};
    for (int i = 0; i < 4; ++i) {
        // The riff starts after a quarter and two eighths, which is beat 2, and its eighths follow
        // half a beat apart: the third falls on 2q + 2 * q/2 = 3q.
        EXPECT_EQ(track.notes[4 + i].startTick, 2 * q + i * (q / 2));
        EXPECT_NEAR(track.notes[4 + i].frequency, NoteFrequency(riff[i]), 1e-9);
        EXPECT_EQ(track.notes[4 + i].line, 12);  // the pattern's own line
    }
    // A bar line takes no time. The kick at beat 4 and the three-beat rest after it fill the
    // second bar, so A4 starts at beat 8.
    EXPECT_EQ(track.notes[8].startTick, 4 * q);
    EXPECT_EQ(track.notes[9].startTick, 8 * q);
    EXPECT_EQ(track.notes[9].lengthTicks, 4 * q);
    EXPECT_NEAR(track.notes[9].frequency, 440.0, 1e-9);
    EXPECT_EQ(track.notes[9].line, 18);
}

TEST(RecipeParser, ErrorsReadFileColonLineColonMessage) {
    try {
        // FAIL ends the test when parsing returns normally; without it a parser that accepted the
        // bad pitch would pass, since the checks sit in the catch block.
        ParseRecipe("voice\n  wave sine\n  pitch loud\nend\n", "sounds/Bad.sfx");
        FAIL() << "a bad pitch was accepted";
    } catch (const RecipeError& error) {
        EXPECT_EQ(error.file(), "sounds/Bad.sfx");
        EXPECT_EQ(error.line(), 3);
        // The what() text is built from the other parts, so the prefix must match the path exactly
        // as the caller passed it.
        EXPECT_EQ(std::string(error.what()), "sounds/Bad.sfx:3: " + error.message());
        EXPECT_NE(error.message().find("loud"), std::string::npos) << error.message();
    }
}

// One faulty recipe with the error it must cause. The field what labels the case in failure
// output, and fragment needs to be just a part of the message, so wording around it may change. A
// line of 0 stands for a fault of the recipe as a whole, such as a loop without a length.
struct BadRecipe {
    const char* what;
    const char* text;
    int line;
    const char* fragment;
};

// Needs no setup of its own; the base class supplies the BadRecipe through GetParam.
class RecipeParserRejects : public testing::TestWithParam<BadRecipe> {};

// Parses the text and expects a RecipeError at the given line. Both checks are non-fatal, so a
// wrong line and a wrong message are reported together.
TEST_P(RecipeParserRejects, NamingTheLineAndTheFault) {
    const BadRecipe& bad = GetParam();
    try {
        ParseRecipe(bad.text, "Bad.sfx");
        FAIL() << bad.what << ": accepted";
    } catch (const RecipeError& error) {
        EXPECT_EQ(error.line(), bad.line) << bad.what << ": " << error.what();
        EXPECT_NE(error.message().find(bad.fragment), std::string::npos)
            << bad.what << ": message '" << error.message() << "' lacks '" << bad.fragment << "'";
    }
}

// A fault in a single line is expected at that line. A fault that concerns a whole block is
// expected at the line that opens it: a voice without pitch gives the voice line, and a track of
// one bar in a two-bar piece gives the track line, 5. No name generator is passed, so the tests
// are numbered by position, and the label in each entry tells them apart. Texts should hold one
// fault each, because parsing ends at the first exception.
INSTANTIATE_TEST_SUITE_P(
    BadLines, RecipeParserRejects,
    testing::Values(
        BadRecipe{"unknown command", "peak -1\nvolume 3\n", 2, "unknown command 'volume'"},
        BadRecipe{"unknown setting", "voice\n wave sine\n pitch 440\n wobble 3\nend\n", 4, "unknown setting 'wobble'"},
        BadRecipe{"misspelt key", "voice\n wave square dety=0.3\nend\n", 2, "unknown setting 'dety'"},
        BadRecipe{"not a number", "voice\n wave sine\n pitch 440\n gain lots\nend\n", 4, "'gain' must be a number"},
        BadRecipe{"out of range", "voice\n wave sine\n pitch 440\n adsr sustain=2\nend\n", 4,
                  "'sustain' must be from 0 to 1"},
        BadRecipe{"bad rate", "rate 48000\nvoice\n wave noise\nend\n", 1, "44100 or 22050"},
        BadRecipe{"unknown wave", "voice\n wave organ\nend\n", 2, "unknown wave 'organ'"},
        BadRecipe{"duty on a sine", "voice\n wave sine duty=0.2\nend\n", 2, "square wave only"},
        BadRecipe{"slide without target", "voice\n wave sine\n pitch 440\n slide time=0.2\nend\n", 4, "to="},
        BadRecipe{"set twice", "peak -1\npeak -2\nvoice\n wave noise\nend\n", 2, "already set on line 1"},
        BadRecipe{"end without block", "voice\n wave noise\nend\nend\n", 4, "without an open block"},
        BadRecipe{"block never closed", "peak -1\nvoice\n wave noise\n", 2, "has no 'end'"},
        BadRecipe{"use not first", "instrument a\n wave sine\nend\nvoice\n pitch 440\n use a\nend\n", 6, "first line"},
        BadRecipe{"use of an unknown instrument", "voice\n use ghost\nend\n", 2, "unknown instrument 'ghost'"},
        BadRecipe{"instrument named like a note", "instrument A4\nend\n", 1, "reads as a note"},
        BadRecipe{"tonal voice without pitch", "peak -1\nvoice\n wave sine\nend\n", 2, "needs a 'pitch'"},
        BadRecipe{"bad note value",
                  "tempo 120\ninstrument lead\nend\ntrack t\n instrument lead\n notes C4 4 D4 3\nend\n", 6,
                  "bad note value '3'"},
        BadRecipe{"value missing", "tempo 120\ninstrument lead\nend\ntrack t\n instrument lead\n notes C4 4 D4\nend\n",
                  6, "needs a note value"},
        BadRecipe{"bad chord member",
                  "tempo 120\ninstrument lead\nend\ntrack t\n instrument lead\n notes C4,X9 4\nend\n", 6,
                  "bad note 'X9'"},
        BadRecipe{"unknown hit", "tempo 120\ntrack t\n notes kik 4\nend\n", 3, "unknown note or instrument 'kik'"},
        BadRecipe{"notes without instrument", "tempo 120\ntrack t\n notes C4 4\nend\n", 3, "no 'instrument' line"},
        BadRecipe{"misplaced bar line",
                  "tempo 120\ninstrument lead\nend\ntrack t\n instrument lead\n notes C4 4 |\nend\n", 6,
                  "not at the start of a bar"},
        BadRecipe{"unknown pattern", "tempo 120\ntrack t\n play chorus\nend\n", 3, "unknown pattern 'chorus'"},
        BadRecipe{"unknown track instrument", "tempo 120\ntrack t\n instrument piano\n notes r 4\nend\n", 3,
                  "unknown instrument 'piano'"},
        BadRecipe{"track without tempo", "instrument lead\nend\ntrack t\n instrument lead\n notes C4 4\nend\n", 3,
                  "needs a 'tempo'"},
        BadRecipe{"track too short for its bars",
                  "tempo 120\nbars 2\ninstrument lead\nend\ntrack t\n instrument lead\n notes C4 1\nend\n", 5,
                  "is 1 bar(s) and 0 beat(s) long but the piece is 2 bar(s)"},
        BadRecipe{"looping piece without bars",
                  "tempo 120\nloop yes\ninstrument lead\nend\ntrack t\n instrument lead\n notes C4 1\nend\n", 5,
                  "needs 'bars'"},
        BadRecipe{"loop without length", "loop yes\nvoice\n wave noise\n length loop\nend\n", 0, "needs a 'length'"},
        BadRecipe{"held voice outside a loop", "voice\n wave noise\n length loop\nend\n", 1, "looping sounds only"},
        BadRecipe{"held voice with an envelope",
                  "loop yes\nlength 1\nvoice\n wave noise\n adsr attack=0.1\n length loop\nend\n", 3, "no envelope"},
        BadRecipe{"held voice that slides",
                  "loop yes\nlength 1\nvoice\n wave sine\n pitch 200\n slide by=12\n length loop\nend\n", 3,
                  "cannot slide"},
        BadRecipe{"voice after the loop end", "loop yes\nlength 1\nvoice\n wave noise\n start 1.5\nend\n", 3,
                  "after the loop ends"},
        BadRecipe{"malformed key", "voice\n wave square duty=\nend\n", 2, "malformed setting"},
        BadRecipe{"nothing to play", "# only a comment\npeak -1\n", 0, "makes no sound"}));

TEST(RecipeParser, AMissingFileIsReportedWithItsPath) {
    try {
        // The path given to the loader must come back unchanged in file(), so that the author sees
        // which file was looked for.
        LoadRecipeFile("/nonexistent/Nothing.sfx");
        FAIL() << "a missing file was read";
    } catch (const RecipeError& error) {
        EXPECT_EQ(error.file(), "/nonexistent/Nothing.sfx");
        EXPECT_NE(std::string(error.what()).find("cannot open"), std::string::npos);
    }
}

TEST(RecipeParser, CommentsStartAtAHashThatBeginsAWord) {
    // A hash inside a word is a sharp, so F#4 survives while the hash after the space starts a
    // comment. If any hash began a comment, the notes line would be cut to a bare F. F#4 is 65 + 1
    // = 66.
    const Recipe recipe = ParseRecipe(
        "tempo 120 # quick\ninstrument lead # square\nend\ntrack t\n instrument lead\n notes F#4 4 # F sharp\nend\n",
        "t.sfx");
    ASSERT_EQ(recipe.tracks[0].notes.size(), 1u);
    EXPECT_NEAR(recipe.tracks[0].notes[0].frequency, NoteFrequency(66), 1e-9);
}

}  // namespace
