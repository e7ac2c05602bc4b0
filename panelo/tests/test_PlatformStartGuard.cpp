#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <Panelo/PlatformStartGuard.h>

namespace {

/*! Sets or (null) removes an environment variable for its lifetime, then gives back the earlier value. */
class ScopedEnv {
public:
	ScopedEnv(const char * name, const char * value) : m_name(name) {
		const char * earlier = std::getenv(name);
		m_had = earlier != nullptr;
		if (m_had)
			m_earlier = earlier;
		if (value != nullptr)
			::setenv(name, value, 1);
		else
			::unsetenv(name);
	}
	~ScopedEnv() {
		if (m_had)
			::setenv(m_name, m_earlier.c_str(), 1);
		else
			::unsetenv(m_name);
	}
	ScopedEnv(const ScopedEnv &) = delete;
	ScopedEnv & operator=(const ScopedEnv &) = delete;

private:
	const char *	m_name;
	bool			m_had = false;
	std::string		m_earlier;
};

/*! The arguments as a program gets them, its name first. */
struct Arguments {
	explicit Arguments(const std::vector<std::string> & args) : m_args(args) {
		m_args.insert(m_args.begin(), "/opt/Korvina6");
		for (std::string & a : m_args)
			m_argv.push_back(&a[0]);
		m_argv.push_back(nullptr);
	}
	int argc() const { return static_cast<int>(m_args.size()); }
	char ** argv() { return m_argv.data(); }
	std::vector<std::string>	m_args;
	std::vector<char *>			m_argv;
};

} // namespace


TEST(PlatformStartGuard, NamesTheDisplayQtConnectsTo) {
	// as Qt 5.15's X11 platform does: the last -display with a value wins, an empty one is DISPLAY's,
	// the value of another option is none of its own
	const struct {
		std::vector<std::string> args;
		const char * display;	// DISPLAY (null: not set)
		const char * named;
	} rows[] = {
		{ {}, ":7", ":7" },
		{ {}, nullptr, "" },
		{ {}, "", "" },
		{ { "-display", ":3" }, ":7", ":3" },
		{ { "--display", ":3" }, nullptr, ":3" },
		{ { "-display", "" }, ":7", ":7" },
		{ { "-display", "" }, nullptr, "" },
		{ { "-display", ":3", "-display", ":4" }, ":7", ":4" },
		{ { "--display", ":3", "-display", ":4", "project.k6" }, ":7", ":4" },
		{ { "-display", ":3", "-display" }, ":7", ":3" },
		{ { "project.k6", "-display", ":3" }, ":7", ":3" },
		{ { "-name", "-display", ":3" }, ":7", ":7" },
		{ { "-visual", "-display", ":3" }, ":7", ":7" },
		{ { "-title", "-display", ":3" }, ":7", ":7" },
		{ { "-platform", "xcb", "-display", ":3" }, ":7", ":3" },
		{ { "-display", "-platform", "xcb" }, ":7", ":7" },
		{ { "-display", "localhost:3.1" }, nullptr, "localhost:3.1" },
	};
	for (const auto & row : rows) {
		Arguments a(row.args);
		SCOPED_TRACE(::testing::PrintToString(row.args) + " DISPLAY=" + (row.display != nullptr ? row.display : "(not set)"));
		ScopedEnv display("DISPLAY", row.display);
		EXPECT_EQ(Panelo::PlatformStartGuard::qtDisplayName(a.argc(), a.argv()), row.named);
	}
}


TEST(PlatformStartGuard, TellsWhetherQtStartsItsX11Platform) {
	// -platform (the last) before QT_QPA_PLATFORM; names in any case, with arguments, and lists
	// Qt tries in turn
	const struct {
		std::vector<std::string> args;
		const char * env;		// QT_QPA_PLATFORM (null: not set)
		bool x11;
	} rows[] = {
		{ {}, nullptr, true },
		{ {}, "", true },
		{ {}, "xcb", true },
		{ {}, "XCB", true },
		{ {}, "Xcb:foo=1", true },
		{ {}, "wayland;xcb", true },
		{ {}, "offscreen", false },
		{ {}, "wayland", false },
		{ {}, "xcbx", false },
		{ { "-platform", "offscreen" }, "xcb", false },
		{ { "--platform", "offscreen" }, nullptr, false },
		{ { "-platform", "XCB" }, "offscreen", true },
		{ { "-platform", "offscreen", "-platform", "xcb" }, "offscreen", true },
		{ { "-platform" }, "offscreen", false },
	};
	for (const auto & row : rows) {
		Arguments a(row.args);
		SCOPED_TRACE(::testing::PrintToString(row.args) + " QT_QPA_PLATFORM=" + (row.env != nullptr ? row.env : "(not set)"));
		ScopedEnv platform("QT_QPA_PLATFORM", row.env);
		EXPECT_EQ(Panelo::PlatformStartGuard::qtPlatformIsX11(a.argc(), a.argv()), row.x11);
	}
}
