#include "Panelo/WaylandDisplayAnswer.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <thread>

namespace Panelo {

std::string WaylandDisplayAnswer::displayName() {
	const char * name = std::getenv("WAYLAND_DISPLAY");
	return name != nullptr && *name != '\0' ? name : "wayland-0";
}


std::string WaylandDisplayAnswer::socketPath(const std::string & name) {
	if (!name.empty() && name.front() == '/')
		return name;
	const char * runtime = std::getenv("XDG_RUNTIME_DIR");
	if (runtime == nullptr || *runtime == '\0')
		return std::string();
	return std::string(runtime) + "/" + name;
}


WaylandDisplayAnswer::Result WaylandDisplayAnswer::ask(const std::string & socketPath, int timeoutMs) {
	sockaddr_un address{};
	if (socketPath.empty() || socketPath.size() >= sizeof(address.sun_path))
		return Unreachable;
	const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
	if (fd < 0)
		return Unreachable;
	address.sun_family = AF_UNIX;
	socketPath.copy(address.sun_path, sizeof(address.sun_path) - 1);
	Result result = Unreachable;
	// a compositor whose queue is full takes no connection: it is asked again until the limit,
	// then it is as silent as one that never answers
	bool connected = false;
	for (const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs); !connected;) {
		connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0;
		if (connected || errno != EAGAIN)
			break;
		if (std::chrono::steady_clock::now() >= end) {
			result = Silent;
			break;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	}
	if (connected) {
		// wl_display (object 1) sync (opcode 0, 12 bytes) with a new callback object 2, in the
		// machine's byte order; the compositor answers with the callback's done event
		const std::uint32_t sync[3] = { 1u, (12u << 16) | 0u, 2u };
		pollfd ready{ fd, POLLIN, 0 };
		char reply[64];
		if (::send(fd, sync, sizeof(sync), MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof(sync))) {
			const int polled = ::poll(&ready, 1, timeoutMs);
			if (polled == 0)
				result = Silent;
			else if (polled == 1 && ::recv(fd, reply, sizeof(reply), MSG_DONTWAIT) > 0)
				result = Answers;
		}
	}
	::close(fd);
	return result;
}

} // namespace Panelo
