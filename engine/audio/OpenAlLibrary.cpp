// OpenAL is opened by the first call into it. Only a run that plays sound to a device or
// renders it to a WAV file makes one, so a silent run (headless, the tests) never loads
// OpenAL, nor the sound libraries it pulls in (ALSA, sndio, ...), which would cost every start
// the time to map and link them. Each OpenAL function the outputs use is defined here and
// passes the call on to the library's own. When the library cannot be opened, the calls fail
// the way OpenAL's own report a failure (no device opens), and a log line says why.
#include <AL/al.h>
#include <AL/alc.h>

#include "engine/core/Log.h"
#include "engine/core/RuntimeLibrary.h"

namespace {

const engine::RuntimeLibrary& OpenAl() {
  static const engine::RuntimeLibrary library = [] {
    engine::RuntimeLibrary opened("libopenal.so.1");
    if (!opened.Opened()) engine::LogLine("sound: OpenAL cannot be loaded: ", opened.Error());
    return opened;
  }();
  return library;
}

}  // namespace

#define DASHPILE_AL_CALL(name, failed, ...) DASHPILE_FORWARD_CALL(OpenAl(), name, failed, __VA_ARGS__)
#define DASHPILE_AL_VOID_CALL(name, ...) DASHPILE_FORWARD_VOID_CALL(OpenAl(), name, __VA_ARGS__)

extern "C" {

ALCdevice* alcOpenDevice(const ALCchar* name) { DASHPILE_AL_CALL(alcOpenDevice, nullptr, name); }

ALCboolean alcCloseDevice(ALCdevice* device) {
  DASHPILE_AL_CALL(alcCloseDevice, ALC_FALSE, device);
}

ALCcontext* alcCreateContext(ALCdevice* device, const ALCint* attributes) {
  DASHPILE_AL_CALL(alcCreateContext, nullptr, device, attributes);
}

void alcDestroyContext(ALCcontext* context) { DASHPILE_AL_VOID_CALL(alcDestroyContext, context); }

ALCboolean alcMakeContextCurrent(ALCcontext* context) {
  DASHPILE_AL_CALL(alcMakeContextCurrent, ALC_FALSE, context);
}

ALCcontext* alcGetCurrentContext(void) { DASHPILE_AL_CALL(alcGetCurrentContext, nullptr); }

ALCboolean alcIsExtensionPresent(ALCdevice* device, const ALCchar* name) {
  DASHPILE_AL_CALL(alcIsExtensionPresent, ALC_FALSE, device, name);
}

ALCvoid* alcGetProcAddress(ALCdevice* device, const ALCchar* name) {
  DASHPILE_AL_CALL(alcGetProcAddress, nullptr, device, name);
}

ALenum alGetError(void) { DASHPILE_AL_CALL(alGetError, AL_INVALID_OPERATION); }

void alDistanceModel(ALenum model) { DASHPILE_AL_VOID_CALL(alDistanceModel, model); }

void alListener3f(ALenum param, ALfloat x, ALfloat y, ALfloat z) {
  DASHPILE_AL_VOID_CALL(alListener3f, param, x, y, z);
}

void alGenBuffers(ALsizei n, ALuint* buffers) { DASHPILE_AL_VOID_CALL(alGenBuffers, n, buffers); }

void alDeleteBuffers(ALsizei n, const ALuint* buffers) {
  DASHPILE_AL_VOID_CALL(alDeleteBuffers, n, buffers);
}

void alBufferData(ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei freq) {
  DASHPILE_AL_VOID_CALL(alBufferData, buffer, format, data, size, freq);
}

void alGenSources(ALsizei n, ALuint* sources) { DASHPILE_AL_VOID_CALL(alGenSources, n, sources); }

void alDeleteSources(ALsizei n, const ALuint* sources) {
  DASHPILE_AL_VOID_CALL(alDeleteSources, n, sources);
}

void alSourcef(ALuint source, ALenum param, ALfloat value) {
  DASHPILE_AL_VOID_CALL(alSourcef, source, param, value);
}

void alSource3f(ALuint source, ALenum param, ALfloat x, ALfloat y, ALfloat z) {
  DASHPILE_AL_VOID_CALL(alSource3f, source, param, x, y, z);
}

void alSourcei(ALuint source, ALenum param, ALint value) {
  DASHPILE_AL_VOID_CALL(alSourcei, source, param, value);
}

void alGetSourcef(ALuint source, ALenum param, ALfloat* value) {
  DASHPILE_AL_VOID_CALL(alGetSourcef, source, param, value);
}

void alGetSourcei(ALuint source, ALenum param, ALint* value) {
  DASHPILE_AL_VOID_CALL(alGetSourcei, source, param, value);
}

void alSourcePlay(ALuint source) { DASHPILE_AL_VOID_CALL(alSourcePlay, source); }

void alSourcePause(ALuint source) { DASHPILE_AL_VOID_CALL(alSourcePause, source); }

void alSourceStop(ALuint source) { DASHPILE_AL_VOID_CALL(alSourceStop, source); }

}  // extern "C"
