#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <KorvinaTest/ScratchDir.h>

#include <KORVINA_FMI/OutputRoot.h>

TEST(OutputRoot, DefaultRootIsOneDirectoryPerInstanceBelowHome) {
	KorvinaTest::ScratchDir dir;
	::setenv("HOME", dir.str().c_str(), 1);
	struct Case {
		const char * instanceName;
		const char * directory;
	};
	// instance names come from the host: they never lead out of Korvina6
	const Case cases[] = {
		{ "wall one", "wall one" },
		{ "../../etc", ".._.._etc" },
		{ "..", "_" },
		{ "a/b\\c", "a_b_c" },
	};
	for (const Case & c : cases) {
		const ZEK::Path root = KORVINA_FMI::OutputRoot::defaultOutputRoot(c.instanceName);
		EXPECT_EQ(root.str(), dir.str() + "/Korvina6/" + c.directory) << c.instanceName;
	}
	EXPECT_TRUE(ZEK::Path(dir.str() + "/Korvina6").isDirectory());
}
