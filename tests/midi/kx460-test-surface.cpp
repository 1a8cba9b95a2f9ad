// A Mackie Control surface for the tests, as a JACK MIDI client: the client
// "surface" with the ports "out" (what the surface plays) and "in" (what it is
// sent). Lines on standard input are played: "send 90 2f 7f" (hex bytes, one
// message); "ports" prints every MIDI port of the server as "port NAME", then
// "ports-end". Every message it receives is printed as "recv e0 32 32". It
// prints "ready" once its ports exist and ends at the end of its input.

#include <jack/jack.h>
#include <jack/midiport.h>
#include <jack/ringbuffer.h>

#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

jack_port_t *g_out = nullptr;
jack_port_t *g_in = nullptr;
jack_ringbuffer_t *g_toPlay = nullptr;
jack_ringbuffer_t *g_heard = nullptr;

// Each message in a ring buffer: its length (one byte), then its bytes.
void putMessage(jack_ringbuffer_t *ring, const unsigned char *bytes, size_t size)
{
    if (size == 0 || size > 255 || jack_ringbuffer_write_space(ring) < size + 1)
        return;
    const auto length = static_cast<unsigned char>(size);
    jack_ringbuffer_write(ring, reinterpret_cast<const char *>(&length), 1);
    jack_ringbuffer_write(ring, reinterpret_cast<const char *>(bytes), size);
}

bool takeMessage(jack_ringbuffer_t *ring, std::vector<unsigned char> &out)
{
    unsigned char length = 0;
    if (jack_ringbuffer_peek(ring, reinterpret_cast<char *>(&length), 1) < 1
        || jack_ringbuffer_read_space(ring) < size_t(length) + 1)
        return false;
    jack_ringbuffer_read_advance(ring, 1);
    out.resize(length);
    jack_ringbuffer_read(ring, reinterpret_cast<char *>(out.data()), length);
    return true;
}

int process(jack_nframes_t frames, void *)
{
    void *inBuffer = jack_port_get_buffer(g_in, frames);
    const jack_nframes_t count = jack_midi_get_event_count(inBuffer);
    for (jack_nframes_t i = 0; i < count; ++i) {
        jack_midi_event_t event;
        if (jack_midi_event_get(&event, inBuffer, i) == 0)
            putMessage(g_heard, event.buffer, event.size);
    }
    void *outBuffer = jack_port_get_buffer(g_out, frames);
    jack_midi_clear_buffer(outBuffer);
    std::vector<unsigned char> message;
    while (takeMessage(g_toPlay, message)) {
        if (jack_midi_event_write(outBuffer, 0, message.data(), message.size()) != 0)
            break;
    }
    return 0;
}

} // namespace

int main()
{
    jack_status_t status;
    jack_client_t *client = jack_client_open("surface", JackNoStartServer, &status);
    if (!client) {
        std::fprintf(stderr, "kx460-test-surface: no JACK server (status 0x%x)\n", status);
        return 1;
    }
    g_out = jack_port_register(client, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    g_in = jack_port_register(client, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    g_toPlay = jack_ringbuffer_create(1 << 16);
    g_heard = jack_ringbuffer_create(1 << 20);
    if (!g_out || !g_in || !g_toPlay || !g_heard) {
        std::fprintf(stderr, "kx460-test-surface: cannot make its ports\n");
        return 1;
    }
    jack_set_process_callback(client, process, nullptr);
    if (jack_activate(client) != 0) {
        std::fprintf(stderr, "kx460-test-surface: cannot activate\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    std::string pending;
    bool open = true;
    std::vector<unsigned char> heard;
    while (open) {
        pollfd input{STDIN_FILENO, POLLIN, 0};
        if (poll(&input, 1, 5) > 0) {
            char chunk[4096];
            const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
            if (got <= 0)
                open = false;
            else
                pending.append(chunk, size_t(got));
        }
        size_t end;
        while ((end = pending.find('\n')) != std::string::npos) {
            std::istringstream line(pending.substr(0, end));
            pending.erase(0, end + 1);
            std::string word;
            line >> word;
            if (word == "ports") {
                const char **ports = jack_get_ports(client, nullptr, JACK_DEFAULT_MIDI_TYPE, 0);
                for (int i = 0; ports && ports[i]; ++i)
                    std::printf("port %s\n", ports[i]);
                jack_free(ports);
                std::printf("ports-end\n");
                continue;
            }
            if (word != "send")
                continue;
            std::vector<unsigned char> bytes;
            unsigned value;
            while (line >> std::hex >> value)
                bytes.push_back(static_cast<unsigned char>(value));
            putMessage(g_toPlay, bytes.data(), bytes.size());
        }
        while (takeMessage(g_heard, heard)) {
            std::string text = "recv";
            char hex[4];
            for (unsigned char b : heard) {
                std::snprintf(hex, sizeof hex, " %02x", b);
                text += hex;
            }
            std::printf("%s\n", text.c_str());
        }
        std::fflush(stdout);
    }
    jack_client_close(client);
    return 0;
}
