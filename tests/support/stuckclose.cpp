// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded (LD_PRELOAD) into a child of the sound tests: SDL's device
// close, which waits for SDL's audio thread to end, then waits for good, as
// it does when the sound driver stops answering. The file named by
// TST_STUCK_CLOSE_MARK is made when the wait begins.

#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

extern "C" int pthread_join(pthread_t thread, void** result)
{
    // SDL names its audio threads SDLAudioP<device> and SDLAudioC<device>.
    char name[16] = {};
    if (pthread_getname_np(thread, name, sizeof name) == 0 && std::strncmp(name, "SDLAudio", 8) == 0) {
        if (const char* mark = std::getenv("TST_STUCK_CLOSE_MARK"))
            ::close(::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        for (;;)
            ::pause();
    }
    using Join = int (*)(pthread_t, void**);
    static const auto join = reinterpret_cast<Join>(::dlsym(RTLD_NEXT, "pthread_join"));
    return join(thread, result);
}
