/*
 * Turns a Result code into an English sentence through one constant table indexed by the code's
 * number. ErrorString checks the range and then reads the entry at that position, so there is no
 * search and no state that changes. The table sits in an unnamed namespace, which makes that
 * function the one way to reach it. Table and Result values have to stay in step: a code added,
 * removed or moved on one side needs the same change on the other. Nothing here allocates, locks
 * or needs a System, so a text can be fetched before one exists and from several threads at once.
 */
#include "audio/AudioKit.h"

namespace audiokit {

namespace {

// A text's position is its Result value; the trailing numbers help the reader, but the compiler
// does not check them. More texts than kResultCount fail to compile, while fewer leave null
// pointers at the end, which ErrorString would hand out. A lost comma is easy to miss, because
// neighbouring literals are joined: without the one after entry 17, that slot would hold two
// sentences, code 18 would answer with the text of 19, and so on to the end. Swapping two lines
// also compiles and simply gives wrong answers.
const char* const kTexts[kResultCount] = {
    "No errors.",                                                        // 0
    "The output device is already in use by another program.",           // 1
    "The requested buffer layout is not available on this device.",      // 2
    "An operation was started that is already running.",                 // 3
    "No free channel was left to play the sound on.",                    // 4
    "The channel was stolen by a sound of higher priority.",             // 5
    "The sound data could not be read into memory.",                     // 6
    "The requested number of output channels is not supported.",         // 7
    "A compressed sound cannot be used this way.",                       // 8
    "The operation needs a DSP that was not created for it.",            // 9
    "A DSP connection of this kind cannot be made.",                     // 10
    "The DSP has no parameter with that index.",                         // 11
    "The DSP is of a kind that cannot be used here.",                    // 12
    "The DSP was not found in the chain.",                               // 13
    "The DSP is already active in a chain.",                             // 14
    "The loaded plug-in does not match this version.",                   // 15
    "The output device cannot be opened for playback.",                  // 16
    "The file has bad data or is damaged.",                              // 17
    "The file could not be opened.",                                     // 18
    "The file ended while the codec was still reading.",                 // 19
    "The stream does not allow seeking to that position.",               // 20
    "The disk was removed or the media changed while reading.",          // 21
    "The end of the data was reached.",                                  // 22
    "The file was not found.",                                           // 23
    "The file is marked as unbuffered but was opened buffered.",         // 24
    "Unsupported file or audio format.",                                 // 25
    "The sound hardware reported a fault.",                              // 26
    "The hardware has no buffer to give for this request.",              // 27
    "The sound was built for hardware but the hardware cannot play it.", // 28
    "The hardware voices are all in use.",                               // 29
    "The sound has no data that could be mixed.",                        // 30
    "The network request could not reach its host.",                     // 31
    "The output could not be initialised.",                              // 32
    "The system is already initialised; close it first.",                // 33
    "An internal error occurred in the audio system.",                   // 34
    "The maximum number of simultaneous voices was reached.",            // 35
    "The handle is no longer valid (the channel was freed).",            // 36
    "An invalid parameter was passed.",                                  // 37
    "The call is not allowed in the current state.",                     // 38
    "The speaker mode has no such speaker.",                             // 39
    "The sound is not a sub-sound container.",                           // 40
    "The sub-sound index is out of range.",                              // 41
    "The call cannot be made from inside a callback.",                   // 42
    "Not enough memory or resources.",                                   // 43
    "Not enough memory or resources for the sample.",                    // 44
    "The module has no sample with that index.",                         // 45
    "The operation needs 3D mode but the sound is 2D.",                  // 46
    "The operation needs hardware support that is absent.",              // 47
    "The name could not be resolved by the network.",                    // 48
    "The network connection failed.",                                    // 49
    "The network send or receive failed.",                               // 50
    "The network request timed out.",                                    // 51
    "The sound does not carry a tag with that name.",                    // 52
    "The stream has no more tags to report.",                            // 53
    "The data is not ready yet.",                                        // 54
    "The output failed to allocate its buffers.",                        // 55
    "The output device was lost.",                                       // 56
    "The output could not be read from for recording.",                  // 57
    "The output driver call failed.",                                    // 58
    "The output driver does not support the operation.",                 // 59
    "The output could not create its mixing buffer.",                    // 60
    "The output reported an error while mixing.",                        // 61
    "The output's sound buffer went missing.",                           // 62
    "The output device does not support this speaker mode or format.",   // 63
    "The output device could not be initialised.",                       // 64
    "The output device has no free voice for this sound.",               // 65
    "The output plug-in has no such function.",                          // 66
    "The output device is no longer connected.",                         // 67
    "The operation would cause the mixer to run out of time.",           // 68
    "The plug-in could not be loaded.",                                  // 69
    "The plug-in needs a resource that is not present.",                 // 70
    "The plug-in's version does not match the system's.",                // 71
    "The recording device is not available.",                            // 72
    "The reverb instance index is out of range.",                        // 73
    "The sound or channel has no spare sub-channel.",                    // 74
    "The sub-sound is already loaded elsewhere.",                        // 75
    "The sub-sound could not be made for this sound.",                   // 76
    "The sub-sound cannot be moved to another parent.",                  // 77
    "The tag could not be found.",                                       // 78
    "The system is not initialised yet.",                                // 79
    "The operation is not supported by this build.",                     // 80
    "An update of the system is still running.",                         // 81
    "The version of the library does not match the header.",             // 82
    "The event was not found.",                                          // 83
    "The event system failed internally.",                               // 84
    "The event reached its instance limit.",                             // 85
    "The event project has damaged data.",                               // 86
    "The event project file is of the wrong version.",                   // 87
    "The music system is not initialised.",                              // 88
    "The music data has no such cue.",                                   // 89
    "The music data has no such parameter.",                             // 90
    "The event is already loaded.",                                      // 91
    "The event group was not found.",                                    // 92
    "The event category was not found.",                                 // 93
    "The event reverb definition was not found.",                        // 94
    "The event project could not be loaded.",                            // 95
};

} // namespace

// The caller gets a pointer to a string literal. It stays valid as long as the program runs, must
// not be freed or written to, and is not overwritten by later calls, so the results of two calls
// can be held side by side. Code 23 gives "The file was not found." and code 0 gives "No errors.",
// so success has a text too and the returned pointer cannot serve as a test for failure.
const char* ErrorString(Result result) {
    // The upper test is >= because kResultCount is the table's length, one past the last valid
    // index. With a count of 96, code 95 is still looked up, while 96 and -1 get the fallback
    // text. Without the test, such a value would read memory outside the table.
    if (result < 0 || result >= kResultCount)
        return "Unknown error.";
    // Values from 0 to kResultCount - 1 arrive here, so the code serves as the index unchanged.
    // That works as long as the Result values run from 0 without gaps; a gap would need a filler
    // text in the table to avoid a null entry.
    return kTexts[result];
}

} // namespace audiokit
