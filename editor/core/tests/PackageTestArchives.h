#ifndef PackageTestArchivesH
#define PackageTestArchivesH

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipnewinfo.h>

/*! Hand-made project packages for the tests of every road that extracts one. */
namespace PackageTest {

namespace detail {
inline std::string contents(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}
} // namespace detail

/*! Every file and folder below dir, hidden ones included: relative path -> contents, "<dir>" for
	a folder. */
inline std::map<std::string, std::string> treeOf(const std::string & dir) {
	std::map<std::string, std::string> tree;
	if (!std::filesystem::exists(dir))
		return tree;
	for (const std::filesystem::directory_entry & e : std::filesystem::recursive_directory_iterator(dir)) {
		const std::string rel = std::filesystem::relative(e.path(), dir).generic_string();
		tree[rel] = e.is_directory() ? std::string("<dir>") : detail::contents(e.path().string());
	}
	return tree;
}

/*! One entry of a hand-made archive whose name is given as the very bytes to store. */
struct RawEntry {
	QByteArray	name;
	QByteArray	data;
};

/*! Writes the archive with placeholder names of the same lengths, then puts the stored names into
	the local headers and the central directory, byte for byte (the archive writer would cut a
	name at a NUL). The data must not hold a header signature. */
inline void writeRawArchive(const QString & archive, const std::vector<RawEntry> & entries, bool zip64 = false) {
	{
		QuaZip zip(archive);
		zip.setZip64Enabled(zip64);
		ASSERT_TRUE(zip.open(QuaZip::mdCreate));
		for (const RawEntry & e : entries) {
			QuaZipNewInfo info(QString(e.name.size(), QChar('n')));
			info.externalAttr = 0100644u << 16;
			QuaZipFile file(&zip);
			ASSERT_TRUE(file.open(QIODevice::WriteOnly, info));
			file.write(e.data);
			file.close();
		}
		zip.close();
		ASSERT_EQ(ZIP_OK, zip.getZipError());
	}
	QFile f(archive);
	ASSERT_TRUE(f.open(QIODevice::ReadOnly));
	QByteArray d = f.readAll();
	f.close();
	for (const auto & header : { std::make_pair(QByteArray("PK\x03\x04"), 30), std::make_pair(QByteArray("PK\x01\x02"), 46) }) {
		std::size_t k = 0;
		for (int at = d.indexOf(header.first); at != -1; at = d.indexOf(header.first, at + 4), ++k) {
			ASSERT_LT(k, entries.size());
			d.replace(at + header.second, entries[k].name.size(), entries[k].name);
		}
		ASSERT_EQ(entries.size(), k);
	}
	ASSERT_TRUE(f.open(QIODevice::WriteOnly));
	ASSERT_EQ(d.size(), f.write(d));
}

/*! The entry names no package may use, built from a table of bytes and parts; projectName is the
	name of the package's project file, brick.m6 lies in its "materials" folder. */
inline std::vector<QByteArray> unsafeEntryNames(const QByteArray & projectName) {
	std::vector<QByteArray> names;
	std::vector<char> control;
	for (int c = 0; c < 0x20; ++c)
		control.push_back(char(c));
	control.push_back(char(0x7F));
	for (const char c : control) {
		const QByteArray b(1, c);
		// each would land on a file of the user's project once the kernel cut or changed it
		names.push_back("materials/brick.m6" + b);
		names.push_back("wall.k6p" + b + ".bak");
		names.push_back("materials" + b + "/brick.m6");
		names.push_back(b + projectName);
	}
	const std::vector<QByteArray> parts = {
		// backslashes
		"materials\\brick.m6", "..\\outside.txt", "\\outside.txt", "materials\\..\\..\\outside.txt",
		// parent, current and empty parts, absolute paths
		"../outside.txt", "materials/../../outside.txt", "..", "materials/..", "./" + projectName,
		"materials/./brick.m6", "materials//brick.m6", "/outside.txt", "//outside.txt", "/",
		// drive letters
		"C:outside.txt", "c:/outside.txt", "Z:\\outside.txt",
		// parts longer than a file system takes
		QByteArray(256, 'a'), "materials/" + QByteArray(253, 'b') + ".m6",
		// twins of the package's own names, in another case or the same
		projectName.toUpper(), "Materials/brick.m6", "materials/BRICK.m6", "materials/brick.m6",
		"materials", // a file where the package has a folder
	};
	names.insert(names.end(), parts.begin(), parts.end());
	// the other control characters (C1), the bidirectional marks and formatting characters, the
	// invisible format characters and the line and paragraph separators: a name that holds one
	// looks like another name, or like none, or breaks a line of a question naming it
	std::vector<uint> invisible;
	for (uint c = 0x80; c <= 0x9F; ++c)
		invisible.push_back(c);
	for (const uint c : { 0x202Au, 0x202Bu, 0x202Cu, 0x202Du, 0x202Eu, 0x2066u, 0x2067u, 0x2068u, 0x2069u,
		0x200Eu, 0x200Fu, 0x061Cu, 0x2028u, 0x2029u, 0xFEFFu, 0x200Bu, 0x00ADu, 0x2060u, 0xE0001u })
		invisible.push_back(c);
	for (const uint c : invisible) {
		const QByteArray b = QString::fromUcs4(&c, 1).toUtf8();
		names.push_back("materials/brick" + b + ".m6");
		names.push_back(b + projectName);
	}
	// the names the program keeps for itself in a project folder: a staging folder of an extraction
	// (its marker, old contents, journal, lock), in any case and at any depth, and the temporary
	// files of files being saved
	for (const QByteArray & staging : { QByteArray(".k6pp-extract-Abc123/"), QByteArray(".K6PP-EXTRACT-abc123/"),
		QByteArray("materials/.k6pp-extract-Zz9999/"), QByteArray(".k6pp-extract-notes/") })
	{
		for (const char * const inside : { "k6pp-staging", "replaced/wall.k6p", "removed/wall.rps", "made", "lock", "kept" })
			names.push_back(staging + inside);
	}
	names.push_back(".k6pp-extract-Abc123/");
	for (const QByteArray & temporary : { projectName + ".tmp12345", QByteArray("materials/brick.m6.tmp1"),
		QByteArray(".k6p.tmp4711-2"), QByteArray(".tmp4711-0") })
	{
		names.push_back(temporary);
	}
	// the names a run keeps for itself in its output root (the folder named after the project): its
	// lock, the mark of a co-simulation output root, the earlier results and their journals
	for (const QByteArray & own : { QByteArray("wall/solver.lock"), QByteArray("wall/SOLVER.LOCK"), QByteArray("solver.lock"),
		QByteArray("wall/.korvina-fmu-output"), QByteArray("wall/.previous-results/results/flux.tsv"),
		QByteArray("wall/.previous-results.id"), QByteArray("wall/var/restoring-results.id") })
	{
		names.push_back(own);
	}
	// bytes that do not read back as the same file name (in a UTF-8 locale, all of them)
	for (const QByteArray & raw : { QByteArray("\xff\xfe.m6"), QByteArray("materials/\xc0\xaf.m6"),
		QByteArray("materials/\xed\xa0\x80.m6"), QByteArray("wall.k6p\xc0\x80") })
	{
		if (QFile::encodeName(QFile::decodeName(raw)) != raw)
			names.push_back(raw);
	}
	return names;
}

} // namespace PackageTest

#endif // PackageTestArchivesH
