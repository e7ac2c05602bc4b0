#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <KorvinaTest/ScratchDir.h>

#include <ZEK/Exception.h>

#include <KORVINA_FMI/InstanceData.h>

namespace {

namespace fs = std::filesystem;

struct Logged {
	fmi2Status	m_status;
	std::string	m_category;
	std::string	m_text;
};

std::vector<Logged> & logged() {
	static std::vector<Logged> messages;
	return messages;
}

void logToTest(fmi2ComponentEnvironment, fmi2String, fmi2Status status, fmi2String category, fmi2String message, ...) {
	char text[8192];
	va_list args;
	va_start(args, message);
	std::vsnprintf(text, sizeof(text), message, args);
	va_end(args);
	logged().push_back({ status, category != nullptr ? category : "", text });
}

/*! The errors logged since the index that name the output folder as lost. */
int lossesToldSince(std::size_t from, const std::string & root) {
	int n = 0;
	for (std::size_t i = from; i < logged().size(); ++i)
		if (logged()[i].m_status == fmi2Error && logged()[i].m_category == "error"
			&& logged()[i].m_text.find("The output folder '" + root + "' was renamed or removed") != std::string::npos)
			++n;
	return n;
}

} // namespace


/*! An instance whose output root loses its name after the last call that could fail (while the
	host frees it) tells the host through its logger, once, before it is gone; one told already,
	or one whose root keeps its name, tells nothing more when freed. */
TEST(InstanceData, ARootLostWhileTheInstanceIsFreedIsToldToTheHostOnce) {
	enum Loss { None, UntoldUntilFreed, ToldBefore };
	const struct { const char * m_name; Loss m_loss; } cases[] = {
		{ "the root keeps its name", None },
		{ "the root renamed, told by none of the calls", UntoldUntilFreed },
		{ "the root renamed, told by a call already", ToldBefore },
	};
	const fmi2CallbackFunctions callbacks = { &logToTest, nullptr, nullptr, nullptr, nullptr };
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const fs::path resources = fs::path(dir.str()) / "resources";
		fs::create_directories(resources / "materials");
		fs::copy_file(fs::path(KORVINA_TEST_DATA_DIR) / "fmu" / "Project.k6p", resources / "Project.k6p");
		fs::copy_file(fs::path(KORVINA_TEST_DATA_DIR) / "fmu" / "Masonry.m6", resources / "materials" / "Masonry.m6");
		const std::string root = dir.path("out");
		logged().clear();
		KORVINA_FMI::InstanceData * instance = new KORVINA_FMI::InstanceData(callbacks, "wall",
			"file://" + resources.string(), true, false);
		instance->m_resultRootDir = root;
		try {
			instance->init();
		}
		catch (const ZEK::Exception &) {
			delete instance;
			std::string told;
			for (const Logged & message : logged())
				told += message.m_text + "\n";
			FAIL() << told;
		}
		ASSERT_TRUE(instance->rootLock().isHeld());
		if (c.m_loss != None)
			fs::rename(root, root + ".renamed");
		if (c.m_loss == ToldBefore)
			instance->failureText("A step failed.");
		const std::size_t before = logged().size();
		delete instance;
		EXPECT_EQ(lossesToldSince(before, root), c.m_loss == UntoldUntilFreed ? 1 : 0);
		EXPECT_EQ(fs::exists(fs::symlink_status(root)), c.m_loss == None) << "made again under the name it lost";
	}
}
