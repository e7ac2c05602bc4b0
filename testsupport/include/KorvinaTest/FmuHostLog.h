#ifndef KorvinaTest_FmuHostLogH
#define KorvinaTest_FmuHostLogH

#include <KORVINA_FMI/Fmi2Api.h>

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace KorvinaTest {

/*! The logger of a test that loads the co-simulation library as an FMI host does: every message
	the instances pass to the host's callback record is kept (status, category, the format as given
	and the text made of it) until cleared. The FMI logger is a plain function, so there is one store
	for the process; a test clears it in its set-up.
*/
class FmuHostLog {
public:
	struct Entry {
		fmi2Status	status;
		std::string	category;
		std::string	format;
		std::string	text;
	};

	/*! The messages since the last clear(), oldest first. */
	static std::vector<Entry> & entries() {
		static std::vector<Entry> store;
		return store;
	}

	static void clear() { entries().clear(); }

	/*! The host's logger: formats the message and keeps it. */
	static void logger(fmi2ComponentEnvironment, fmi2String, fmi2Status status, fmi2String category,
					   fmi2String message, ...) {
		char buffer[4096];
		va_list args;
		va_start(args, message);
		std::vsnprintf(buffer, sizeof(buffer), message, args);
		va_end(args);
		entries().push_back({ status, category != nullptr ? category : "", message != nullptr ? message : "", buffer });
	}

	/*! A callback record with logger() and nothing else. */
	static const fmi2CallbackFunctions & callbacks() {
		static const fmi2CallbackFunctions record = { logger, nullptr, nullptr, nullptr, nullptr };
		return record;
	}

	/*! True when the text of a message contains the part. */
	static bool contains(const std::string & part) {
		for (const Entry & e : entries())
			if (e.text.find(part) != std::string::npos)
				return true;
		return false;
	}

	/*! True when the text of a message is exactly that text. */
	static bool hasText(const std::string & text) {
		for (const Entry & e : entries())
			if (e.text == text)
				return true;
		return false;
	}

	/*! Every message, one a line, with its category in brackets (for the reports of failed checks). */
	static std::string text() {
		std::string all;
		for (const Entry & e : entries())
			all += "[" + e.category + "] " + e.text + "\n";
		return all;
	}
};

} // namespace KorvinaTest

#endif // KorvinaTest_FmuHostLogH
