#ifndef Panelo_BoundedCallH
#define Panelo_BoundedCallH

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

namespace Panelo {

/*! A call that may block as long as the system does (a file system that does not answer, a pipe
	nobody writes), made on a thread of its own and waited for a bounded time. The thread is left
	blocked when the call takes longer; it keeps what it shares with the caller until it ends.
*/
class BoundedCall {
public:
	/*! The result of call() when it ends within timeoutMs, else none. The call gets nothing of the
		caller's by reference: it may outlive the caller's frame. */
	template <typename Call>
	static std::optional<std::invoke_result_t<Call &>> within(int timeoutMs, Call call) {
		using Result = std::invoke_result_t<Call &>;
		const std::shared_ptr<Shared<Result>> shared = std::make_shared<Shared<Result>>();
		std::thread([shared, call = std::move(call)]() mutable {
			Result result = call();
			std::lock_guard<std::mutex> lock(shared->m_mutex);
			shared->m_result.emplace(std::move(result));
			shared->m_done.notify_all();
		}).detach();
		std::unique_lock<std::mutex> lock(shared->m_mutex);
		if (!shared->m_done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&shared]() { return shared->m_result.has_value(); }))
			return std::nullopt;
		return std::move(shared->m_result);
	}

private:
	/*! What the calling thread and the waiting caller share. */
	template <typename Result>
	struct Shared {
		std::mutex				m_mutex;
		std::condition_variable	m_done;
		std::optional<Result>	m_result;
	};
};

} // namespace Panelo

#endif // Panelo_BoundedCallH
