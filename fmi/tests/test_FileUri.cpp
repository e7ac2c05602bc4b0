/*
 * Checks how fileUriToPath() turns a resource URI into a local path, and which URIs it refuses by
 * throwing.
 */
#include <gtest/gtest.h>

#include <string>

#include <ZEK/Exception.h>

#include <KORVINA_FMI/FileUri.h>

TEST(FileUri, LocalUrisAndPlainPaths) {
	struct Case {
		const char * uri;
		const char * path;
	};
	// Escapes are decoded in URIs only: "%25" becomes "%", while the plain path keeps its "%20".
	// Before a drive letter the leading slash is dropped.
	const Case cases[] = {
		{ "file:///home/x/resources", "/home/x/resources" },
		{ "file:/home/x/resources", "/home/x/resources" },
		{ "file://localhost/home/x/resources", "/home/x/resources" },
		{ "FILE://LocalHost/home/x", "/home/x" },
		{ "file:///home/my%20fmu/res%25ources", "/home/my fmu/res%ources" },
		{ "file:///C:/fmu/resources", "C:/fmu/resources" },
		{ "file:/C:/fmu/resources", "C:/fmu/resources" },
		{ "/plain/path%20kept", "/plain/path%20kept" },
		{ "  file:///trimmed/  ", "/trimmed" },
	};
	for (const Case & c : cases)
		EXPECT_EQ(KORVINA_FMI::fileUriToPath(c.uri).str(), c.path) << c.uri;
}


TEST(FileUri, RefusesOtherHostsAndBrokenEscapes) {
	// "localhost.evil" shows that the host must match as a whole, not by its beginning.
	for (const char * uri : { "file://server/share/x", "file://localhost.evil/x", "file:///x%2", "file:///x%zz1",
							  "file:///x%00y" })
		EXPECT_THROW(KORVINA_FMI::fileUriToPath(uri), ZEK::Exception) << uri;
}
