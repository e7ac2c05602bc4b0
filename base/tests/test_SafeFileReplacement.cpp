#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <sched.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ZEK/Exception.h>
#include <ZEK/SafeFileReplacement.h>
#include <ZEK/SafeFileFolderScope.h>

#include <KorvinaTest/DeadProcess.h>
#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

namespace fs = std::filesystem;

namespace {

std::string contents(const std::string & path) {
	std::ifstream in(path, std::ios::binary);
	std::ostringstream s;
	s << in.rdbuf();
	return s.str();
}

const std::string BIG(100000, 'n');

/*! Run once by the next rename of this program (see renameat() below), just before it. */
std::function<void()> beforeNextRename;

} // namespace


/*! The program's renames pass through here: a test puts something between the last check of a
	write and its rename. */
extern "C" int renameat(int fromDirectory, const char * from, int toDirectory, const char * to) {
	using Real = int (*)(int, const char *, int, const char *);
	static const Real real = reinterpret_cast<Real>(::dlsym(RTLD_NEXT, "renameat"));
	if (beforeNextRename) {
		const std::function<void()> hook = std::move(beforeNextRename);
		beforeNextRename = nullptr;
		hook();
	}
	return real(fromDirectory, from, toDirectory, to);
}


TEST(SafeFileReplacement, EveryRoadOfAFailedWriteKeepsTheOldFile) {
	const struct {
		const char *	m_name;
		int				m_failure;	// 0 full disk, 1 read-only folder, 2 a folder in the target's place
		bool			m_exceptions;	// the writer asks its stream for exceptions
	} cases[] = {
		{ "full disk", 0, false }, { "full disk, stream with exceptions", 0, true },
		{ "read-only folder", 1, false }, { "a folder in the target's place", 2, false },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("out"));
		const std::string target = dir.path("out/file.txt");
		if (c.m_failure == 2)
			fs::create_directories(target);
		else
			dir.write("out/file.txt", "old");
		std::string message;
		try {
			std::unique_ptr<KorvinaTest::FullDisk> full;
			std::unique_ptr<KorvinaTest::ReadOnlyFolder> readOnly;
			if (c.m_failure == 0)
				full.reset(new KorvinaTest::FullDisk(64));
			if (c.m_failure == 1) {
				readOnly.reset(new KorvinaTest::ReadOnlyFolder(dir.path("out")));
				ASSERT_TRUE(readOnly->holds());
			}
			ZEK::SafeFileReplacement replacement{ ZEK::Path(target) };
			std::ostream & out = replacement.open("[test]");
			if (c.m_exceptions)
				out.exceptions(std::ios_base::badbit | std::ios_base::failbit);
			out << BIG;
			replacement.commit("[test]");
		}
		catch (ZEK::Exception & ex) {
			message = ex.what();
		}
		catch (std::ios_base::failure &) {
			message = "stream failure";
		}
		EXPECT_NE(std::string(), message);
		if (c.m_failure != 2) {
			EXPECT_EQ("old", contents(target));
		}
		std::size_t entries = 0;
		for (const fs::directory_entry & e : fs::directory_iterator(dir.path("out"))) {
			EXPECT_EQ("file.txt", e.path().filename().string());
			++entries;
		}
		EXPECT_EQ(1u, entries);
	}
}


TEST(SafeFileReplacement, CompleteWriteReplacesTheFile) {
	KorvinaTest::ScratchDir dir;
	const std::string target = dir.write("file.txt", "old");
	const fs::perms kept = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
	fs::permissions(target, kept);
	ZEK::SafeFileReplacement::replace(ZEK::Path(target), BIG, "[test]");
	EXPECT_EQ(BIG, contents(target));
	// the replaced file keeps the old one's permissions
	EXPECT_EQ(kept, fs::status(target).permissions());
	// the stream form, committed twice: the second commit changes nothing
	ZEK::SafeFileReplacement replacement{ ZEK::Path(target) };
	replacement.open("[test]") << "new";
	replacement.commit("[test]");
	replacement.commit("[test]");
	EXPECT_EQ("new", contents(target));
	EXPECT_FALSE(fs::exists(replacement.temporaryPath().str()));
}


/*! A name the file system refuses (a part longer than 255 bytes) fails as any write does, with the
	program's own error naming the file, for both kinds of replacement: it never escapes as a
	file system error, and nothing is left in the folder. */
TEST(SafeFileReplacement, NameTheFileSystemRefusesFailsAsAWrite) {
	KorvinaTest::ScratchDir dir;
	dir.write("kept.txt", "mine");
	for (const std::string & name : { std::string(256, 'p'), std::string(300, 'q') + ".k6p", std::string(256, 'f') + "/file.txt" }) {
		for (const bool separateHardLinks : { false, true }) {
			SCOPED_TRACE(name.substr(0, 10) + (separateHardLinks ? " separate" : ""));
			const std::string target = dir.path(name);
			try {
				ZEK::SafeFileReplacement replacement{ ZEK::Path(target), separateHardLinks };
				replacement.open("[test]") << "new";
				replacement.commit("[test]");
				ADD_FAILURE() << "written";
			}
			catch (const ZEK::Exception &) {
			}
			catch (const std::exception & ex) {
				ADD_FAILURE() << "escaped: " << ex.what();
			}
			EXPECT_EQ(std::vector<std::string>{ "kept.txt" }, dir.entries());
		}
	}
}


/*! The target of a replacement may be a symbolic link (a project kept in a synchronised folder),
	a file with other hard links or a file the user marked read-only. A link must stay a link and
	the file it names get the new bytes; a hard-linked or write-protected file is refused with a
	message naming it, and keeps its bytes and its links. Both forms of writing are checked: the
	stream of open() and a writer that fills temporaryPath() itself. */
TEST(SafeFileReplacement, LinkedAndWriteProtectedTargets) {
	enum Kind { Symlink, SymlinkToSymlink, DanglingSymlink, HardLink, WriteProtected, Fifo, LinkToFifo };
	const struct {
		const char *	m_name;
		Kind			m_kind;
	} cases[] = {
		{ "symbolic link", Symlink }, { "link to a link", SymlinkToSymlink },
		{ "dangling link", DanglingSymlink }, { "hard link", HardLink }, { "write-protected", WriteProtected },
		{ "FIFO", Fifo }, { "link to a FIFO", LinkToFifo },
	};
	for (bool streamForm : { true, false }) {
		for (const auto & c : cases) {
			SCOPED_TRACE(std::string(c.m_name) + (streamForm ? ", stream" : ", own writes"));
			KorvinaTest::ScratchDir dir;
			fs::create_directories(dir.path("proj"));
			const std::string linked = dir.path("synced/file.txt");
			const bool fifo = c.m_kind == Fifo || c.m_kind == LinkToFifo;
			if (c.m_kind != DanglingSymlink && !fifo)
				dir.write("synced/file.txt", "old");
			else
				fs::create_directories(dir.path("synced"));
			if (c.m_kind == LinkToFifo) {
				ASSERT_EQ(0, ::mkfifo(linked.c_str(), 0644));
			}
			const std::string target = dir.path("proj/file.txt");
			switch (c.m_kind) {
				case Symlink :
				case DanglingSymlink :
					fs::create_symlink("../synced/file.txt", target); break;
				case SymlinkToSymlink :
					fs::create_symlink("../synced/file.txt", dir.path("proj/middle.txt"));
					fs::create_symlink("middle.txt", target); break;
				case HardLink :
					fs::create_hard_link(linked, target); break;
				case WriteProtected :
					dir.write("proj/file.txt", "old");
					fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
					break;
				case Fifo :
					ASSERT_EQ(0, ::mkfifo(target.c_str(), 0644)); break;
				case LinkToFifo :
					fs::create_symlink("../synced/file.txt", target); break;
			}
			std::string message;
			try {
				ZEK::SafeFileReplacement replacement{ ZEK::Path(target) };
				if (streamForm)
					replacement.open("[test]") << "new";
				else {
					std::ofstream own(replacement.temporaryPath().str(), std::ios::binary);
					own << "new";
				}
				replacement.commit("[test]");
			}
			catch (ZEK::Exception & ex) {
				message = ex.what();
			}
			const bool refused = c.m_kind == HardLink || c.m_kind == WriteProtected || fifo;
			if (fifo) {
				// neither blocked on nor replaced by a plain file
				EXPECT_NE(std::string::npos, message.find("not a regular file")) << message;
				EXPECT_TRUE(fs::is_fifo(fs::status(target)));
				EXPECT_EQ(c.m_kind == LinkToFifo, fs::is_symlink(fs::symlink_status(target)));
			}
			else if (refused) {
				EXPECT_NE(std::string::npos, message.find(target)) << message;
				EXPECT_EQ("old", contents(target));
				if (c.m_kind == HardLink) {
					EXPECT_EQ(2u, fs::hard_link_count(target));
					EXPECT_EQ("old", contents(linked));
				}
				else
					EXPECT_EQ(fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
						fs::status(target).permissions());
			}
			else {
				EXPECT_EQ(std::string(), message);
				EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
				EXPECT_EQ("new", contents(linked));
				EXPECT_EQ("new", contents(target));
			}
			// no temporary file is left in either folder
			for (const char * folder : { "proj", "synced" })
				for (const fs::directory_entry & e : fs::directory_iterator(dir.path(folder)))
					EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp")) << e.path();
		}
	}
}


/*! A file written along the way (a log) is opened as a new file in the target's place: another
	name of the old file (a backup made with hard links) keeps the old content; continued, the
	new file starts with the bytes of the old file asked for. Targets refused by the replacement are
	refused here too, naming the target and leaving it as it was, except that hard links are
	separated on purpose. */
TEST(SafeFileReplacement, WrittenAlongTheWayAsANewFile) {
	enum Kind { None, Plain, HardLink, Symlink, WriteProtected, Fifo, MissingFolder };
	const std::uintmax_t ALL = std::numeric_limits<std::uintmax_t>::max();
	const struct {
		const char *	m_name;
		Kind			m_kind;
		std::uintmax_t	m_kept;			// bytes of the old file carried over
		const char *	m_old;			// content of the old file
		const char *	m_expected;		// null: refused
	} cases[] = {
		{ "no file", None, ALL, "", "new\n" },
		{ "plain, written anew", Plain, 0, "row 1\n", "new\n" },
		{ "plain, continued", Plain, ALL, "row 1\n", "row 1\nnew\n" },
		{ "continued from a part", Plain, 6, "row 1\nro", "row 1\nnew\n" },
		{ "binary, continued", Plain, ALL, "\x01\x02\xff", "\x01\x02\xff" "new\n" },
		{ "hard link, written anew", HardLink, 0, "row 1\n", "new\n" },
		{ "hard link, continued", HardLink, ALL, "row 1\n", "row 1\nnew\n" },
		{ "symbolic link, continued", Symlink, ALL, "row 1\n", "row 1\nnew\n" },
		{ "write-protected", WriteProtected, ALL, "row 1\n", nullptr },
		{ "FIFO", Fifo, 0, "", nullptr },
		{ "missing folder", MissingFolder, 0, "", nullptr },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("log"));
		std::string target = dir.path("log/screenlog.txt");
		const std::string other = dir.path("backup.txt");
		switch (c.m_kind) {
			case None : break;
			case Plain : dir.write("log/screenlog.txt", c.m_old); break;
			case HardLink :
				dir.write("log/screenlog.txt", c.m_old);
				fs::create_hard_link(target, other); break;
			case Symlink :
				dir.write("backup.txt", c.m_old);
				fs::create_symlink("../backup.txt", target); break;
			case WriteProtected :
				dir.write("log/screenlog.txt", c.m_old);
				fs::permissions(target, fs::perms::owner_read | fs::perms::group_read); break;
			case Fifo :
				ASSERT_EQ(0, ::mkfifo(target.c_str(), 0644)); break;
			case MissingFolder :
				target = dir.path("missing/screenlog.txt"); break;
		}
		std::ofstream out;
		std::string reason;
		const bool opened = ZEK::SafeFileReplacement::openAsNewFile(out, ZEK::Path(target), c.m_kept, reason);
		if (c.m_expected == nullptr) {
			EXPECT_FALSE(opened);
			EXPECT_FALSE(out.is_open());
			EXPECT_NE(std::string::npos, reason.find(target)) << reason;
			if (c.m_kind == WriteProtected) {
				EXPECT_EQ(c.m_old, contents(target));
			}
			if (c.m_kind == Fifo) {
				EXPECT_TRUE(fs::is_fifo(fs::status(target)));
			}
		}
		else {
			ASSERT_TRUE(opened) << reason;
			out << "new\n";
			out.close();
			EXPECT_EQ(c.m_expected, contents(target));
			if (c.m_kind == HardLink) {
				EXPECT_EQ(c.m_old, contents(other));
				EXPECT_EQ(1u, fs::hard_link_count(target));
			}
			if (c.m_kind == Symlink) {
				// a program's own file: the link is replaced, the file it named keeps its bytes
				EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
				EXPECT_EQ(c.m_old, contents(other));
			}
		}
		// no temporary file is left
		for (const char * folder : { "", "log" })
			for (const fs::directory_entry & e : fs::directory_iterator(dir.path(folder)))
				EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp")) << e.path();
	}
	// a full disk while the old content is copied: refused, the old file and its other name kept
	const std::uintmax_t ALL_BYTES = std::numeric_limits<std::uintmax_t>::max();
	KorvinaTest::ScratchDir dir;
	const std::string target = dir.write("screenlog.txt", BIG + "\n");
	fs::create_hard_link(target, dir.path("backup.txt"));
	std::ofstream out;
	std::string reason;
	{
		KorvinaTest::FullDisk full(64);
		EXPECT_FALSE(ZEK::SafeFileReplacement::openAsNewFile(out, ZEK::Path(target), ALL_BYTES, reason));
	}
	EXPECT_EQ(BIG + "\n", contents(target));
	EXPECT_EQ(2u, fs::hard_link_count(target));

	// a program's own output replaced with separated hard links: the other name keeps the old bytes
	ZEK::SafeFileReplacement own{ ZEK::Path(target), true };
	own.open("[test]") << "new";
	own.commit("[test]");
	EXPECT_EQ("new", contents(target));
	EXPECT_EQ(BIG + "\n", contents(dir.path("backup.txt")));
}


/*! A file cut back before it is written on (rows after a restored state) becomes a file of its own:
	another name of it (a backup made with hard links) keeps every byte, a symbolic link at its name
	is replaced by a file of its own with the kept bytes and the file it named stays whole, and the targets the replacement refuses are refused, named and left
	as they were. */
TEST(SafeFileReplacement, CutToAFileOfItsOwn) {
	enum Kind { Plain, HardLink, Symlink, WriteProtected, Fifo, Folder, Missing };
	const struct {
		const char *	m_name;
		Kind			m_kind;
		std::uintmax_t	m_kept;
		const char *	m_expected;		// null: refused
	} cases[] = {
		{ "plain", Plain, 6, "row 1\n" },
		{ "plain, cut to nothing", Plain, 0, "" },
		{ "plain, more kept than there is", Plain, 100, "row 1\nrow 2\n" },
		{ "hard link", HardLink, 6, "row 1\n" },
		{ "hard link, all kept", HardLink, 100, "row 1\nrow 2\n" },
		{ "symbolic link", Symlink, 6, "row 1\n" },
		{ "write-protected", WriteProtected, 6, nullptr },
		{ "FIFO", Fifo, 0, nullptr },
		{ "folder", Folder, 0, nullptr },
		{ "missing", Missing, 0, nullptr },
	};
	const std::string OLD = "row 1\nrow 2\n";
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string target = dir.path("results.k6o");
		const std::string other = dir.path("backup.k6o");
		switch (c.m_kind) {
			case Plain : dir.write("results.k6o", OLD); break;
			case HardLink :
				dir.write("results.k6o", OLD);
				fs::create_hard_link(target, other); break;
			case Symlink :
				dir.write("backup.k6o", OLD);
				fs::create_symlink("backup.k6o", target); break;
			case WriteProtected :
				dir.write("results.k6o", OLD);
				fs::permissions(target, fs::perms::owner_read | fs::perms::group_read); break;
			case Fifo : ASSERT_EQ(0, ::mkfifo(target.c_str(), 0644)); break;
			case Folder : fs::create_directories(target); break;
			case Missing : break;
		}
		std::string reason;
		const bool cut = ZEK::SafeFileReplacement::cutToOwnFile(ZEK::Path(target), c.m_kept, reason);
		if (c.m_expected == nullptr) {
			EXPECT_FALSE(cut);
			EXPECT_NE(std::string::npos, reason.find(target)) << reason;
			if (c.m_kind == WriteProtected) {
				EXPECT_EQ(OLD, contents(target));
			}
			if (c.m_kind == Fifo) {
				EXPECT_TRUE(fs::is_fifo(fs::status(target)));
			}
			if (c.m_kind == Folder) {
				EXPECT_TRUE(fs::is_directory(target));
			}
		}
		else {
			ASSERT_TRUE(cut) << reason;
			EXPECT_EQ(c.m_expected, contents(target));
			if (c.m_kind == HardLink) {
				EXPECT_EQ(OLD, contents(other));
				EXPECT_EQ(1u, fs::hard_link_count(target));
			}
			if (c.m_kind == Symlink) {
				EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
				EXPECT_EQ(OLD, contents(other));
			}
		}
		for (const fs::directory_entry & e : fs::directory_iterator(dir.path("")))
			EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp")) << e.path();
	}
	// a full disk while the kept bytes of a shared file are copied: refused, both names keep every byte
	KorvinaTest::ScratchDir dir;
	const std::string target = dir.write("results.k6o", BIG + "\n");
	fs::create_hard_link(target, dir.path("backup.k6o"));
	std::string reason;
	{
		KorvinaTest::FullDisk full(64);
		EXPECT_FALSE(ZEK::SafeFileReplacement::cutToOwnFile(ZEK::Path(target), BIG.size(), reason));
	}
	// the reason says why, not only which file
	EXPECT_NE(std::string::npos, reason.find(target)) << reason;
	EXPECT_NE(std::string::npos, reason.find(std::strerror(EFBIG))) << reason;
	EXPECT_EQ(BIG + "\n", contents(target));
	EXPECT_EQ(BIG + "\n", contents(dir.path("backup.k6o")));
}


/*! The temporary files that writers killed before their commit left for the names the program
	writes in the folder are removed; those of live processes (this one included) and every other
	entry stay, also a user's files named like temporaries of other names, whatever they end with. */
TEST(SafeFileReplacement, StaleTemporariesOfDeadProcessesAreRemoved) {
	const long child = KorvinaTest::deadProcessId();
	ASSERT_GT(child, 0);
	const std::string dead = std::to_string(static_cast<long>(child));
	const std::string own = std::to_string(static_cast<long>(::getpid()));
	KorvinaTest::ScratchDir dir;
	ZEK::SafeFileReplacement::OwnFileNames names;
	names.m_names = { "screenlog.txt", "restart.bin", "results.id", "progress.tsv", "Temperature.k6o",
					   "LES_direct_stats.tsv" };
	const struct {
		std::string	m_name;
		bool		m_stays;
	} files[] = {
		{ "Temperature.k6o.tmp" + dead, false },
		{ "screenlog.txt.tmp" + dead, false },
		{ "restart.bin.tmp" + dead, false },
		{ "results.id.tmp" + dead, false },
		{ "progress.tsv.tmp" + dead, false },
		{ "LES_direct_stats.tsv.tmp" + dead, false },
		{ "Temperature.k6o.tmp" + own, true },
		{ "Temperature.k6o.tmp1", true },	// process 1 runs
		{ "Temperature.k6o", true },
		{ "notes.tmp", true },
		{ "Temperature.k6o.tmp" + dead + "x", true },
		// a user's files that only look like temporaries: of names the program does not write there
		{ "thesis.tmp" + dead, true },
		{ "draft.docx.tmp" + dead, true },
		{ ".k6o.tmp" + dead, true },
		{ "thesis.txt.tmp" + dead, true },
		{ "data.bin.tmp" + dead, true },
		{ "summary.txt.tmp" + dead, true },
		{ "_stats.tsv.tmp" + dead, true },
		// named like the program's files of other projects, but not among its names here
		{ "notes.k6o.tmp" + dead, true },
		{ "OldWall_1234.g6a.tmp" + dead, true },
		{ "mine_stats.tsv.tmp" + dead, true },
		{ "Temperature.k6b.tmp" + dead, true },
		{ "xTemperature.k6o.tmp" + dead, true },
		// the earlier run's file a fresh run killed on the way set aside: its only copy until a
		// later run's files take the place, which removes it then
		{ "restart.bin.tmp" + dead + ".tmp" + dead, true },
		{ "restart.bin.tmp" + own + ".tmp" + dead, true },
		{ "restart.bin.tmp" + dead + ".tmp" + own, true },
		{ "notes.txt.tmp" + dead + ".tmp" + dead, true },
		// the short names of temporaries are made only for names near the longest the folder
		// takes, which none of these is
		{ ".k6o.tmp" + dead + "-0", true },
		{ ".tsv.tmp" + dead + "-0", true },
		{ ".txt.tmp" + dead + "-17", true },
		{ ".bin.tmp" + dead + "-3", true },
		{ ".tsv.tmp" + dead + "-3", true },
		{ ".k6o.tmp" + own + "-0", true },
		{ ".k6o.tmp1-0", true },
		{ ".tmp" + dead + "-0", true },			// no kind: not known to be the run's own
		{ ".docx.tmp" + dead + "-0", true },
		{ ".k6o.tmp" + dead + "-", true },
		{ ".k6o.tmp" + dead + "-0x", true },
		{ "notes.k6o.tmp" + dead + "-0", true },
	};
	for (const auto & f : files)
		dir.write(f.m_name, "rows");
	fs::create_directory(dir.path("folder.k6o.tmp" + dead));
	fs::create_symlink("Temperature.k6o", dir.path("link.k6o.tmp" + dead));
	ZEK::SafeFileReplacement::removeStaleTemporaries(ZEK::Path(dir.path("")), names);
	for (const auto & f : files)
		EXPECT_EQ(f.m_stays, fs::exists(dir.path(f.m_name))) << f.m_name;
	EXPECT_TRUE(fs::is_directory(dir.path("folder.k6o.tmp" + dead)));
	EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir.path("link.k6o.tmp" + dead))));

	// a folder the program writes no file of its own into: nothing goes
	KorvinaTest::ScratchDir other;
	other.write("Temperature.k6o.tmp" + dead, "a user's rows");
	other.write(".k6o.tmp" + dead + "-0", "a user's rows");
	ZEK::SafeFileReplacement::removeStaleTemporaries(ZEK::Path(other.path("")), ZEK::SafeFileReplacement::OwnFileNames());
	EXPECT_EQ(2u, other.entries().size());
}


/*! The earlier file a killed writer kept beside a log it wrote anew comes back at its name when the
	file there holds no whole line (or is gone), and is removed when the killed run's lines are
	there; one of a running process, and names of a user's that only look alike, stay. */
TEST(SafeFileReplacement, EarlierFileOfAKilledWriterComesBackOnlyOverNoWholeLine) {
	const long child = KorvinaTest::deadProcessId();
	ASSERT_GT(child, 0);
	const std::string dead = std::to_string(static_cast<long>(child));
	const std::string own = std::to_string(static_cast<long>(::getpid()));
	const std::string earlier = "header\nrow 1\n";
	const struct {
		const char *	m_target;
		const char *	m_atName;	// null: no file at the name
		std::string		m_kept;
		const char *	m_afterwards;	// at the name
		bool			m_keptStays;
	} cases[] = {
		{ "progress.tsv", "", "." + std::string("progress.tsv.kept") + dead + "-0", "header\nrow 1\n", false },
		{ "progress.tsv", "head", ".progress.tsv.kept" + dead + "-3", "header\nrow 1\n", false },
		{ "summary.txt", nullptr, ".summary.txt.kept" + dead + "-1", "header\nrow 1\n", false },
		{ "progress.tsv", "header\n", ".progress.tsv.kept" + dead + "-0", "header\n", false },
		{ "progress.tsv", "", ".progress.tsv.kept" + own + "-0", "", true },
		{ "notes.doc", "", ".notes.doc.kept" + dead + "-0", "", true },
		{ "progress.tsv", "", ".progress.tsv.kept" + dead, "", true },
	};
	ZEK::SafeFileReplacement::OwnFileNames logs;
	logs.m_names = { "progress.tsv", "summary.txt" };
	logs.m_earlierFilesKept = true;
	for (const auto & c : cases) {
		SCOPED_TRACE(c.m_kept + " beside " + (c.m_atName == nullptr ? "nothing" : "'" + std::string(c.m_atName) + "'"));
		KorvinaTest::ScratchDir dir;
		if (c.m_atName != nullptr)
			dir.write(c.m_target, c.m_atName);
		dir.write(c.m_kept, earlier);
		ZEK::SafeFileReplacement::removeStaleTemporaries(ZEK::Path(dir.str()), logs);
		EXPECT_EQ(contents(dir.path(c.m_target)), c.m_afterwards);
		EXPECT_EQ(std::filesystem::exists(dir.path(c.m_kept)), c.m_keptStays);
	}
	// a user's files named like kept earlier files, of names the folder's logs do not have, and any
	// in a folder whose files keep no earlier files, stay where and as they are
	{
		KorvinaTest::ScratchDir dir;
		dir.write("notes.txt", "a user's line\n");
		const std::string userFiles[] = { ".thesis.txt.kept" + dead + "-1", ".notes.txt.kept" + dead + "-0",
										  ".README.md.kept" + dead + "-0" };
		for (const std::string & name : userFiles)
			dir.write(name, "a user's file\n");
		ZEK::SafeFileReplacement::removeStaleTemporaries(ZEK::Path(dir.str()), logs);
		for (const std::string & name : userFiles)
			EXPECT_EQ(contents(dir.path(name)), "a user's file\n") << name;
		EXPECT_FALSE(std::filesystem::exists(dir.path("thesis.txt")));
		EXPECT_EQ(contents(dir.path("notes.txt")), "a user's line\n");

		ZEK::SafeFileReplacement::OwnFileNames noEarlierFiles = logs;
		noEarlierFiles.m_earlierFilesKept = false;
		dir.write(".progress.tsv.kept" + dead + "-0", earlier);
		ZEK::SafeFileReplacement::removeStaleTemporaries(ZEK::Path(dir.str()), noEarlierFiles);
		EXPECT_EQ(contents(dir.path(".progress.tsv.kept" + dead + "-0")), earlier);
		EXPECT_FALSE(std::filesystem::exists(dir.path("progress.tsv")));
	}
	// the clean-up for one file settles its own kept file only
	KorvinaTest::ScratchDir dir;
	dir.write("a.tsv", "");
	dir.write("b.tsv", "");
	dir.write(".a.tsv.kept" + dead + "-0", earlier);
	dir.write(".b.tsv.kept" + dead + "-0", earlier);
	ZEK::SafeFileReplacement::removeStaleTemporariesOf(ZEK::Path(dir.path("a.tsv")), true);
	EXPECT_EQ(contents(dir.path("a.tsv")), earlier);
	EXPECT_EQ(contents(dir.path("b.tsv")), "");
	EXPECT_TRUE(std::filesystem::exists(dir.path(".b.tsv.kept" + dead + "-0")));
}


/*! A program's own file (the replacement with separated hard links) never writes through a link at
	its name, whatever the link names: the link is replaced by the file, the linked entry stays. */
TEST(SafeFileReplacement, OwnFileReplacesALinkAtItsName) {
	enum Kind { ToFile, ToReadOnlyFile, ToFifo, Dangling, Loop };
	const struct { const char * m_name; Kind m_kind; } cases[] = {
		{ "link to a file", ToFile }, { "link to a read-only file", ToReadOnlyFile }, { "link to a FIFO", ToFifo },
		{ "link to nothing", Dangling }, { "links in a loop", Loop },
	};
	for (bool streamForm : { true, false })
		for (const auto & c : cases) {
			SCOPED_TRACE(std::string(c.m_name) + (streamForm ? ", stream" : ", own writes"));
			KorvinaTest::ScratchDir dir;
			const std::string linked = dir.path("project.k6p");
			if (c.m_kind == ToFile || c.m_kind == ToReadOnlyFile)
				dir.write("project.k6p", "the user's project");
			if (c.m_kind == ToReadOnlyFile)
				fs::permissions(linked, fs::perms::owner_read);
			if (c.m_kind == ToFifo) {
				ASSERT_EQ(0, ::mkfifo(linked.c_str(), 0644));
			}
			fs::create_directories(dir.path("var"));
			const std::string target = dir.path("var/inputs.txt");
			if (c.m_kind == Loop) {
				fs::create_symlink("other.txt", target);
				fs::create_symlink("inputs.txt", dir.path("var/other.txt"));
			}
			else
				fs::create_symlink("../project.k6p", target);
			ZEK::SafeFileReplacement replacement{ ZEK::Path(target), true };
			if (streamForm)
				replacement.open("[test]") << "record";
			else
				std::ofstream(replacement.temporaryPath().str(), std::ios::binary) << "record";
			EXPECT_NO_THROW(replacement.commit("[test]"));
			EXPECT_FALSE(fs::is_symlink(fs::symlink_status(target)));
			EXPECT_EQ("record", contents(target));
			if (c.m_kind == ToFile || c.m_kind == ToReadOnlyFile) {
				EXPECT_EQ("the user's project", contents(linked));
			}
			if (c.m_kind == ToFifo) {
				EXPECT_TRUE(fs::is_fifo(fs::status(linked)));
			}
			if (c.m_kind == Dangling) {
				EXPECT_FALSE(fs::exists(fs::symlink_status(linked)));
			}
			for (const fs::directory_entry & e : fs::directory_iterator(dir.path("var")))
				EXPECT_EQ(std::string::npos, e.path().filename().string().find(".tmp")) << e.path();
		}
}


namespace {

/*! A file name of the given length in bytes with the given extension. */
std::string nameOfLength(std::size_t length, const std::string & extension) {
	return std::string(length - extension.size(), 'w') + extension;
}

/*! The names in the folder. */
std::vector<std::string> namesIn(const std::string & folder) {
	std::vector<std::string> names;
	for (const fs::directory_entry & e : fs::directory_iterator(folder))
		names.push_back(e.path().filename().string());
	return names;
}

} // namespace


/*! Every name the folder takes is written, also one too long for the temporary file's usual name
	(the target's name with ".tmp<pid>" is longer than 255 bytes from 245 bytes on): by every kind of
	writer and whatever stands at the name. A link stays a link where the replacement follows it and
	is replaced where the file is the program's own; a backup sharing the file keeps its bytes; no
	temporary file is left. */
TEST(SafeFileReplacement, NamesUpToTheLongestAreWritten) {
	enum Writer { Replace, OwnWrites, OwnFile, Continued, Cut };
	enum Kind { Missing, Plain, HardLink, Symlink, Dangling };
	const char * const WRITERS[] = { "replace", "own writes", "own file", "continued", "cut" };
	const char * const KINDS[] = { "missing", "plain", "hard link", "symbolic link", "dangling link" };
	const std::string OLD = "row 1\nrow 2\n";
	for (std::size_t length : { 20u, 244u, 246u, 248u, 250u, 251u, 252u, 255u })
		for (Writer writer : { Replace, OwnWrites, OwnFile, Continued, Cut })
			for (Kind kind : { Missing, Plain, HardLink, Symlink, Dangling }) {
				// refused on purpose (see above): a shared file replaced as it is, nothing to cut
				if ((kind == HardLink && (writer == Replace || writer == OwnWrites))
					|| (writer == Cut && (kind == Missing || kind == Dangling)))
					continue;
				SCOPED_TRACE(std::to_string(length) + " bytes, " + WRITERS[writer] + ", " + KINDS[kind]);
				KorvinaTest::ScratchDir dir;
				fs::create_directories(dir.path("out"));
				const std::string target = dir.path("out/" + nameOfLength(length, ".k6o"));
				const std::string linked = dir.path("linked.k6o");
				const std::string backup = dir.path("backup.k6o");
				switch (kind) {
					case Missing : break;
					case Plain : dir.write("out/" + nameOfLength(length, ".k6o"), OLD); break;
					case HardLink :
						dir.write("out/" + nameOfLength(length, ".k6o"), OLD);
						fs::create_hard_link(target, backup); break;
					case Symlink :
						dir.write("linked.k6o", OLD);
						fs::create_symlink("../linked.k6o", target); break;
					case Dangling :
						fs::create_symlink("../linked.k6o", target); break;
				}
				std::string expected = "new\n";
				try {
					switch (writer) {
						case Replace : ZEK::SafeFileReplacement::replace(ZEK::Path(target), "new\n", "[test]"); break;
						case OwnWrites : {
							ZEK::SafeFileReplacement replacement{ ZEK::Path(target) };
							std::ofstream(replacement.temporaryPath().str(), std::ios::binary) << "new\n";
							replacement.commit("[test]");
						} break;
						case OwnFile : {
							ZEK::SafeFileReplacement replacement{ ZEK::Path(target), true };
							replacement.open("[test]") << "new\n";
							replacement.commit("[test]");
						} break;
						case Continued : {
							std::ofstream out;
							std::string reason;
							ASSERT_TRUE(ZEK::SafeFileReplacement::openAsNewFile(out, ZEK::Path(target),
								std::numeric_limits<std::uintmax_t>::max(), reason)) << reason;
							out << "new\n";
							out.close();
							ASSERT_FALSE(out.fail());
							if (kind != Missing && kind != Dangling)
								expected = OLD + "new\n";
						} break;
						case Cut : {
							std::string reason;
							ASSERT_TRUE(ZEK::SafeFileReplacement::cutToOwnFile(ZEK::Path(target), 6, reason)) << reason;
							expected = "row 1\n";
						} break;
					}
				}
				catch (ZEK::Exception & ex) {
					ADD_FAILURE() << ex.what();
					continue;
				}
				EXPECT_EQ(expected, contents(target));
				const bool followed = writer == Replace || writer == OwnWrites;
				EXPECT_EQ(followed && (kind == Symlink || kind == Dangling), fs::is_symlink(fs::symlink_status(target)));
				if (kind == Symlink) {
					EXPECT_EQ(followed ? expected : OLD, contents(linked));
				}
				if (kind == Dangling) {
					EXPECT_EQ(followed, fs::exists(linked));
				}
				if (kind == HardLink) {
					EXPECT_EQ(OLD, contents(backup));
					EXPECT_EQ(1u, fs::hard_link_count(target));
				}
				EXPECT_EQ(std::vector<std::string>{ fs::path(target).filename().string() }, namesIn(dir.path("out")));
				for (const std::string & name : namesIn(dir.path("")))
					EXPECT_EQ(std::string::npos, name.find(".tmp")) << name;
			}
}


/*! A write that fails (a full disk) leaves the old file of a long name as it was and no temporary. */
TEST(SafeFileReplacement, FailedWriteOfALongNameKeepsTheOldFile) {
	for (std::size_t length : { 20u, 250u, 255u })
		for (bool continued : { false, true }) {
			SCOPED_TRACE(std::to_string(length) + (continued ? " bytes, continued" : " bytes, replaced"));
			KorvinaTest::ScratchDir dir;
			const std::string name = nameOfLength(length, ".txt");
			const std::string target = dir.write("out/" + name, "old");
			// continued: a shared file is copied before it is written on
			if (continued)
				fs::create_hard_link(target, dir.path("backup.txt"));
			bool failed = false;
			{
				KorvinaTest::FullDisk full(64);
				if (continued) {
					std::ofstream out;
					std::string reason;
					failed = !ZEK::SafeFileReplacement::openAsNewFile(out, ZEK::Path(target),
						std::numeric_limits<std::uintmax_t>::max(), reason) || !(out << BIG).flush();
				}
				else {
					try {
						ZEK::SafeFileReplacement::replace(ZEK::Path(target), BIG, "[test]");
					}
					catch (ZEK::Exception &) {
						failed = true;
					}
				}
			}
			EXPECT_TRUE(failed);
			if (continued) {
				EXPECT_EQ("old", contents(dir.path("backup.txt")));
			}
			else {
				EXPECT_EQ("old", contents(target));
			}
			EXPECT_EQ(std::vector<std::string>{ name }, namesIn(dir.path("out")));
		}
}


/*! The temporary files a writer killed before its commit left for names near the longest are
	removed by the clean-ups like those of shorter names: the folder's of the run's own kinds, and
	those of one file beside it. Other files stay. */
TEST(SafeFileReplacement, TemporariesOfLongNamesLeftByAKilledWriterAreRemoved) {
	KorvinaTest::ScratchDir dir;
	fs::create_directories(dir.path("results"));
	fs::create_directories(dir.path("var"));
	const std::string results[] = { dir.path("results/" + nameOfLength(250, ".k6o")),
									dir.path("results/" + nameOfLength(255, ".tsv")),
									dir.path("results/short.g6a") };
	const std::string restart = dir.path("var/" + nameOfLength(252, ".bin"));
	const std::string other = dir.path("var/" + nameOfLength(252, ".txt"));
	const pid_t child = ::fork();
	ASSERT_GE(child, 0);
	if (child == 0) {
		// killed before the commit: neither destructor nor commit runs
		for (const std::string & target : { results[0], results[1], results[2], restart, other }) {
			ZEK::SafeFileReplacement * replacement = new ZEK::SafeFileReplacement(ZEK::Path(target), true);
			replacement->open("[test]") << "cut rows";
			replacement->open("[test]").flush();
		}
		::_exit(0);
	}
	ASSERT_EQ(child, ::waitpid(child, nullptr, 0));
	const std::string dead = std::to_string(static_cast<long>(child));
	dir.write("results/.docx.tmp" + dead + "-0", "a user's file");
	EXPECT_EQ(4u, namesIn(dir.path("results")).size());
	ASSERT_EQ(2u, namesIn(dir.path("var")).size());

	// a short name of a kind whose own names here are all short is a user's
	dir.write("results/.g6a.tmp" + dead + "-0", "a user's file");
	ZEK::SafeFileReplacement::OwnFileNames resultFiles;
	for (const std::string & result : results)
		resultFiles.m_names.push_back(fs::path(result).filename().string());
	ZEK::SafeFileReplacement::removeStaleTemporaries(ZEK::Path(dir.path("results")), resultFiles);
	std::vector<std::string> userFiles = namesIn(dir.path("results"));
	std::sort(userFiles.begin(), userFiles.end());
	EXPECT_EQ((std::vector<std::string>{ ".docx.tmp" + dead + "-0", ".g6a.tmp" + dead + "-0" }), userFiles);

	// one file's: the restart data's, not the other file's beside it
	ZEK::SafeFileReplacement::removeStaleTemporariesOf(ZEK::Path(restart));
	const std::vector<std::string> left = namesIn(dir.path("var"));
	ASSERT_EQ(1u, left.size());
	EXPECT_NE(std::string::npos, left[0].find(".txt.tmp" + dead + "-")) << left[0];
	ZEK::SafeFileReplacement::OwnFileNames varFiles;
	varFiles.m_names = { fs::path(other).filename().string() };
	ZEK::SafeFileReplacement::removeStaleTemporaries(ZEK::Path(dir.path("var")), varFiles);
	EXPECT_TRUE(namesIn(dir.path("var")).empty());

	// the usual names of one file: its own, not another's
	dir.write("var/restart.bin.tmp" + dead, "cut");
	dir.write("var/other.bin.tmp" + dead, "cut");
	// a short name beside a short target is none of its temporaries: the target's own name fits
	dir.write("var/.bin.tmp" + dead + "-0", "a user's file");
	ZEK::SafeFileReplacement::removeStaleTemporariesOf(ZEK::Path(dir.path("var/restart.bin")));
	std::vector<std::string> stays = namesIn(dir.path("var"));
	std::sort(stays.begin(), stays.end());
	EXPECT_EQ((std::vector<std::string>{ ".bin.tmp" + dead + "-0", "other.bin.tmp" + dead }), stays);
}


namespace {

/*! What a writer left on a small file system of its own. */
struct MountedOutcome {
	/*! False where the system gives the test no mount namespace of its own. */
	bool						m_ran = false;
	std::string					m_message;
	std::string					m_content;
	std::vector<std::string>	m_entries;
};

/*! Runs the writer in a child process with a mount namespace of its own, on a tmpfs of 64 KiB
	mounted at the folder that holds "file.txt" with "old": the file system filled up first, or
	remounted read-only. The writer returns the message it failed with. */
MountedOutcome onSmallFileSystem(const std::string & folder, bool readOnly,
								 const std::function<std::string()> & writer)
{
	fs::create_directories(folder);
	const std::string report = folder + ".report";
	fs::remove(report);
	const pid_t child = ::fork();
	if (child == 0) {
		if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
			|| ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
			::_exit(77);
		std::ofstream(folder + "/file.txt", std::ios::binary) << "old";
		if (readOnly) {
			if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
				::_exit(77);
		}
		else {
			std::ofstream fill(folder + "/fill", std::ios::binary);
			const std::string block(4096, 'f');
			while (fill.write(block.data(), static_cast<std::streamsize>(block.size())).flush()) {}
		}
		std::string message;
		try {
			message = writer();
		}
		catch (ZEK::Exception & ex) {
			message = ex.what();
		}
		std::ofstream out(report, std::ios::binary);
		out << message << '\n' << contents(folder + "/file.txt") << '\n';
		for (const fs::directory_entry & e : fs::directory_iterator(folder))
			out << e.path().filename().string() << '\n';
		out.close();
		::_exit(out ? 0 : 1);
	}
	MountedOutcome outcome;
	int status = 0;
	if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
		return outcome;
	outcome.m_ran = true;
	std::ifstream in(report, std::ios::binary);
	std::getline(in, outcome.m_message);
	std::getline(in, outcome.m_content);
	for (std::string name; std::getline(in, name);)
		if (name != "fill")
			outcome.m_entries.push_back(name);
	return outcome;
}

} // namespace


/*! A write that fails names the file the user asked for, never the temporary one, and the system's
	reason: a full disk and a read-only file system say so (a file system is not write-protected,
	the file is not). Every road: the whole content at once, the stream of open(), and a file
	written along the way. The old file stays. */
TEST(SafeFileReplacement, FailureNamesTheTargetAndTheSystemsReason) {
	enum Road { Replace, Stream, AlongTheWay };
	const char * const ROADS[] = { "replace", "stream", "along the way" };
	auto write = [](Road road, const std::string & target) {
		switch (road) {
			case Replace : ZEK::SafeFileReplacement::replace(ZEK::Path(target), BIG, "[test]"); break;
			case Stream : {
				ZEK::SafeFileReplacement replacement{ ZEK::Path(target) };
				std::ostream & out = replacement.open("[test]");
				for (int i = 0; i < 20; ++i)
					out << BIG.substr(0, 9999) << '\n';
				replacement.commit("[test]");
			} break;
			case AlongTheWay : {
				std::ofstream out;
				std::string reason;
				if (!ZEK::SafeFileReplacement::openAsNewFile(out, ZEK::Path(target), 0, reason))
					return reason;
			} break;
		}
		return std::string();
	};
	const std::string FULL = std::string(": ") + std::strerror(ENOSPC) + ".";
	const std::string READ_ONLY = std::string(": ") + std::strerror(EROFS) + ".";
	// a small file system of its own: a full one, a read-only one with the file and without it
	const struct {
		const char *	m_name;
		bool			m_readOnly;
		const char *	m_target;
		const std::string &	m_reason;
		bool			m_alongTheWay;	// that road fails too (on a full disk it opens, the writes fail later)
	} mounted[] = {
		{ "full disk", false, "file.txt", FULL, false },
		{ "read-only file system", true, "file.txt", READ_ONLY, true },
		{ "read-only file system, new file", true, "new.txt", READ_ONLY, true },
	};
	for (const auto & c : mounted)
		for (Road road : { Replace, Stream, AlongTheWay }) {
			if (road == AlongTheWay && !c.m_alongTheWay)
				continue;
			SCOPED_TRACE(std::string(c.m_name) + ", " + ROADS[road]);
			KorvinaTest::ScratchDir dir;
			const std::string folder = dir.path("mnt");
			const std::string target = folder + "/" + c.m_target;
			const MountedOutcome outcome = onSmallFileSystem(folder, c.m_readOnly, [&]() { return write(road, target); });
			if (!outcome.m_ran) {
				std::cout << "no mount namespace for this test: '" << c.m_name << "' not tried\n";
				continue;
			}
			// a file written along the way that is not there yet is created
			const bool created = road == AlongTheWay && std::string(c.m_target) != "file.txt";
			EXPECT_EQ(std::string(created ? "Couldn't create file '" : "Couldn't write file '") + target + "'" + c.m_reason,
					  outcome.m_message);
			EXPECT_EQ("old", outcome.m_content);
			EXPECT_EQ(std::vector<std::string>{ "file.txt" }, outcome.m_entries) << "no temporary file is left";
		}

	// the same on the folders of every system: a file that may not grow (EFBIG), a folder this
	// user may not write into, a write-protected file
	enum Kind { Growth, ReadOnlyFolder, WriteProtected };
	const struct {
		const char *	m_name;
		Kind			m_kind;
		std::string		m_reason;
		bool			m_alongTheWay;
	} local[] = {
		{ "file size limit", Growth, std::string(": ") + std::strerror(EFBIG) + ".", false },
		{ "read-only folder", ReadOnlyFolder, std::string(": ") + std::strerror(EACCES) + ".", false },
		{ "write-protected file", WriteProtected, ": the file is write-protected.", true },
	};
	for (const auto & c : local)
		for (Road road : { Replace, Stream, AlongTheWay }) {
			if (road == AlongTheWay && !c.m_alongTheWay)
				continue;
			SCOPED_TRACE(std::string(c.m_name) + ", " + ROADS[road]);
			KorvinaTest::ScratchDir dir;
			const std::string target = dir.write("out/file.txt", "old");
			if (c.m_kind == WriteProtected)
				fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
			std::string message;
			{
				std::unique_ptr<KorvinaTest::FullDisk> full;
				std::unique_ptr<KorvinaTest::ReadOnlyFolder> readOnly;
				if (c.m_kind == Growth)
					full.reset(new KorvinaTest::FullDisk(64));
				if (c.m_kind == ReadOnlyFolder) {
					readOnly.reset(new KorvinaTest::ReadOnlyFolder(dir.path("out")));
					ASSERT_TRUE(readOnly->holds());
				}
				try {
					message = write(road, target);
				}
				catch (ZEK::Exception & ex) {
					message = ex.what();
				}
			}
			EXPECT_EQ("Couldn't write file '" + target + "'" + c.m_reason, message);
			EXPECT_EQ("old", contents(target));
			EXPECT_EQ(std::vector<std::string>{ "file.txt" }, namesIn(dir.path("out")));
		}
}


/*! Something in the temporary file's place: the message names the target and that temporary. */
TEST(SafeFileReplacement, BlockedTemporaryIsNamedWithTheTarget) {
	KorvinaTest::ScratchDir dir;
	const std::string target = dir.write("file.txt", "old");
	ZEK::SafeFileReplacement replacement{ ZEK::Path(target) };
	fs::create_directories(replacement.temporaryPath().str());
	try {
		replacement.open("[test]");
		ADD_FAILURE() << "no exception";
	}
	catch (ZEK::Exception & ex) {
		EXPECT_EQ("Couldn't write file '" + target + "': its temporary file '" + replacement.temporaryPath().str()
				  + "' could not be created: " + std::strerror(EISDIR) + ".", std::string(ex.what()));
	}
	EXPECT_EQ("old", contents(target));
}


/*! A file at the temporary's name (a user's, named so by chance) keeps its bytes: the write takes
	another name. */
TEST(SafeFileReplacement, AFileAtTheTemporarysNameStays) {
	KorvinaTest::ScratchDir dir;
	const std::string target = dir.write("file.txt", "old");
	ZEK::SafeFileReplacement replacement{ ZEK::Path(target) };
	const std::string taken = replacement.temporaryPath().str();
	std::ofstream(taken, std::ios::binary) << "the user's file";
	replacement.open("[test]") << "new";
	EXPECT_NE(taken, replacement.temporaryPath().str());
	replacement.commit("[test]");
	EXPECT_EQ("new", contents(target));
	EXPECT_EQ("the user's file", contents(taken));
}


namespace {

std::vector<std::string> sortedEntries(const KorvinaTest::ScratchDir & dir) {
	std::vector<std::string> names = dir.entries();
	std::sort(names.begin(), names.end());
	return names;
}

} // namespace


/*! Two writes of one file by processes of the same number (each in a pid namespace of its own, as
	two sandboxed editors over one folder): each writes and commits its own temporary file, and a
	clean-up leaves the one a write holds. */
TEST(SafeFileReplacement, WritesOfTheSameProcessNumberKeepTheirOwnTemporaries) {
	KorvinaTest::ScratchDir dir;
	const std::string target = dir.write("file.txt", "old");
	ZEK::SafeFileReplacement first{ ZEK::Path(target) };
	first.open("[test]") << "first";
	const std::string firstTemporary = first.temporaryPath().str();
	EXPECT_TRUE(ZEK::SafeFileReplacement::isLockedByAWriter(firstTemporary));

	ZEK::SafeFileReplacement second{ ZEK::Path(target) };
	EXPECT_EQ(firstTemporary, second.temporaryPath().str());
	second.open("[test]") << "second";
	EXPECT_EQ(firstTemporary + "-1", second.temporaryPath().str());
	second.commit("[test]");
	EXPECT_EQ("second", contents(target));
	ASSERT_TRUE(fs::exists(firstTemporary));
	first.commit("[test]");
	EXPECT_EQ("first", contents(target));
	EXPECT_EQ(std::vector<std::string>{ "file.txt" }, dir.entries());
}


/*! A write commits only the file it wrote: one put at its temporary's name meanwhile is neither
	committed nor removed. */
TEST(SafeFileReplacement, AFilePutAtTheTemporarysNameIsNeverCommitted) {
	KorvinaTest::ScratchDir dir;
	const std::string target = dir.write("file.txt", "old");
	{
		ZEK::SafeFileReplacement replacement{ ZEK::Path(target) };
		replacement.open("[test]") << "new";
		const std::string temporary = replacement.temporaryPath().str();
		fs::remove(temporary);
		std::ofstream(temporary, std::ios::binary) << "someone else's";
		EXPECT_THROW(replacement.commit("[test]"), ZEK::Exception);
		EXPECT_EQ("old", contents(target));
	}
	EXPECT_EQ(2u, dir.entries().size());
	EXPECT_EQ("old", contents(target));
}


/*! The clean-up of dead writers' temporaries leaves one that a write holds locked (a process of a
	dead number in another pid namespace), and knows the name a write takes when its first is taken. */
TEST(SafeFileReplacement, ALockedTemporaryOfADeadNumberStays) {
	const long child = KorvinaTest::deadProcessId();
	ASSERT_GT(child, 0);
	const std::string dead = std::to_string(child);
	KorvinaTest::ScratchDir dir;
	const std::string target = dir.write("file.txt", "old");
	const std::string held = dir.write("file.txt.tmp" + dead, "being written");
	dir.write("file.txt.tmp" + dead + "-2", "cut");
	dir.write("notes.txt.tmp" + dead + "-2", "a user's");
	dir.write("xfile.txt.tmp" + dead + "-2", "a user's");
	const int fd = ::open(held.c_str(), O_RDONLY);
	ASSERT_GE(fd, 0);
	ASSERT_EQ(0, ::flock(fd, LOCK_EX));
	ZEK::SafeFileReplacement::removeStaleTemporariesOf(ZEK::Path(target));
	const std::vector<std::string> whileHeld = { "file.txt", "file.txt.tmp" + dead, "notes.txt.tmp" + dead + "-2",
												 "xfile.txt.tmp" + dead + "-2" };
	EXPECT_EQ(whileHeld, sortedEntries(dir));
	::close(fd);
	ZEK::SafeFileReplacement::removeStaleTemporariesOf(ZEK::Path(target));
	const std::vector<std::string> released = { "file.txt", "notes.txt.tmp" + dead + "-2", "xfile.txt.tmp" + dead + "-2" };
	EXPECT_EQ(released, sortedEntries(dir));
}


/*! A write that could make no temporary file of its own removes nothing: the file at its first
	temporary name (a user's, another write's) keeps its bytes, whether the next name was refused
	(a read-only folder, as a full disk refuses it) or every name was taken. */
TEST(SafeFileReplacement, AWriteThatMadeNoTemporaryRemovesNothing) {
	for (const bool everyNameTaken : { false, true }) {
		SCOPED_TRACE(everyNameTaken ? "every name taken" : "the next name refused");
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("out"));
		const std::string target = dir.path("out/file.txt");
		std::ofstream(target, std::ios::binary) << "old";
		std::string taken;
		{
			ZEK::SafeFileReplacement replacement{ ZEK::Path(target) };
			taken = replacement.temporaryPath().str();
			std::ofstream(taken, std::ios::binary) << "the user's notes";
			if (everyNameTaken)
				for (int n = 1; n < 10000; ++n)
					std::ofstream(taken + "-" + std::to_string(n), std::ios::binary) << n;
			fs::create_directories(dir.path("unused"));
			KorvinaTest::ReadOnlyFolder readOnly(everyNameTaken ? dir.path("unused") : dir.path("out"));
			try {
				replacement.open("[test]");
				ADD_FAILURE() << "no exception";
			}
			catch (ZEK::Exception & ex) {
				// (the user's file is not named as the temporary that failed)
				EXPECT_EQ(everyNameTaken, std::string(ex.what()).find("'" + taken + "'") != std::string::npos) << ex.what();
			}
		}
		EXPECT_EQ("old", contents(target));
		EXPECT_EQ("the user's notes", contents(taken));
		if (everyNameTaken) {
			EXPECT_EQ("1", contents(taken + "-1"));
			EXPECT_EQ("9999", contents(taken + "-9999"));
		}
	}
}


/*! The target is replaced only in the folder it was in when the write began (or when the caller's
	folder scope was taken): a folder renamed away and another one put at its path meanwhile (another
	project's) keeps its file, and the commit fails, whether the folders changed places before the
	writer was made, before its temporary was made or after. */
TEST(SafeFileReplacement, AnotherFolderPutAtTheFoldersPathIsNotWrittenInto) {
	enum When { BeforeTheWriter, BeforeOpen, WhileWritten };
	for (const When when : { BeforeTheWriter, BeforeOpen, WhileWritten }) {
		SCOPED_TRACE(when == BeforeTheWriter ? "exchanged in the caller's scope before the writer was made"
					 : when == BeforeOpen ? "exchanged before the temporary was made" : "exchanged while it was written");
		const bool beforeOpen = when == BeforeOpen;
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("real1"));
		fs::create_directories(dir.path("real2"));
		std::ofstream(dir.path("real1/file.txt"), std::ios::binary) << "this project";
		std::ofstream(dir.path("real2/file.txt"), std::ios::binary) << "the other project";
		const auto exchange = [&]() {
			fs::rename(dir.path("real1"), dir.path("x"));
			fs::rename(dir.path("real2"), dir.path("real1"));
			fs::rename(dir.path("x"), dir.path("real2"));
		};
		{
			const ZEK::SafeFileFolderScope scope(dir.path("real1"));
			if (when == BeforeTheWriter)
				exchange();
			ZEK::SafeFileReplacement replacement{ ZEK::Path(dir.path("real1/file.txt")) };
			if (beforeOpen)
				exchange();
			replacement.open("[test]") << "new";
			if (when == WhileWritten)
				exchange();
			// the temporary is made in the folder the scope holds, never in the one at its path
			EXPECT_EQ(std::vector<std::string>{ "file.txt" }, namesIn(dir.path("real1")));
			EXPECT_EQ(2u, namesIn(dir.path("real2")).size());
			EXPECT_THROW(replacement.commit("[test]"), ZEK::Exception);
		}
		// (real1 is the other project's folder now)
		EXPECT_EQ("the other project", contents(dir.path("real1/file.txt")));
		EXPECT_EQ("this project", contents(dir.path("real2/file.txt")));
		std::vector<std::string> names;
		for (const fs::directory_entry & e : fs::directory_iterator(dir.path("real1")))
			names.push_back(e.path().filename().string());
		EXPECT_EQ(std::vector<std::string>{ "file.txt" }, names) << "nothing of this write in the other folder";
	}
}


/*! Anything but a file at the temporary's name (a link to a file of the user's, a link naming
	nothing yet, a FIFO) is never opened: the write is refused naming it, the thing and what a link
	names stay as they are, and the target keeps its bytes and stays a file. */
TEST(SafeFileReplacement, NoLinkOrFifoAtTheTemporarysNameIsOpened) {
	enum Kind { LinkToAFile, DanglingLink, Fifo };
	for (const Kind kind : { LinkToAFile, DanglingLink, Fifo }) {
		SCOPED_TRACE(kind == LinkToAFile ? "a link to the user's file" : kind == DanglingLink ? "a dangling link" : "a FIFO");
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("mine"));
		const std::string target = dir.write("file.txt", "old");
		const std::string thesis = dir.write("mine/keep.txt", "the user's thesis");
		ZEK::SafeFileReplacement replacement{ ZEK::Path(target) };
		const std::string temporary = replacement.temporaryPath().str();
		if (kind == LinkToAFile)
			fs::create_symlink(thesis, temporary);
		else if (kind == DanglingLink)
			fs::create_symlink(dir.path("mine/new.txt"), temporary);
		else
			ASSERT_EQ(0, ::mkfifo(temporary.c_str(), 0600));
		try {
			replacement.open("[test]") << "new";
			replacement.commit("[test]");
			ADD_FAILURE() << "no exception";
		}
		catch (ZEK::Exception & ex) {
			EXPECT_NE(std::string::npos, std::string(ex.what()).find("its temporary file '" + temporary + "'")) << ex.what();
		}
		EXPECT_EQ("old", contents(target));
		EXPECT_FALSE(fs::is_symlink(target));
		EXPECT_EQ("the user's thesis", contents(thesis));
		EXPECT_FALSE(fs::exists(dir.path("mine/new.txt")));
		EXPECT_TRUE(kind == Fifo ? fs::is_fifo(fs::symlink_status(temporary)) : fs::is_symlink(temporary));
	}
}


namespace {

/*! The ways a writer fills a replacement's temporary file: through the stream of open(), or
	through the name createTemporary() gives with a stream or a descriptor of its own (a library
	that takes a file name). Each writes the bytes and returns whether every write went through. */
struct WriterKind {
	const char *	m_name;
	bool			m_ownFile;	// a program's own file (a link at the target's name is replaced)
	std::function<bool(ZEK::SafeFileReplacement &, const std::string &)> m_write;
};

const std::vector<WriterKind> & writerKinds() {
	static const std::vector<WriterKind> kinds = {
		{ "the stream of open()", false, [](ZEK::SafeFileReplacement & r, const std::string & bytes) {
			return static_cast<bool>(r.open("[test]") << bytes);
		} },
		{ "a stream of its own", false, [](ZEK::SafeFileReplacement & r, const std::string & bytes) {
			std::ofstream out(r.createTemporary("[test]").str(), std::ios::binary | std::ios::trunc);
			out << bytes;
			out.close();
			return !out.fail();
		} },
		{ "a stream of its own, of a program's own file", true, [](ZEK::SafeFileReplacement & r, const std::string & bytes) {
			std::ofstream out(r.createTemporary("[test]").str(), std::ios::binary | std::ios::trunc);
			out << bytes;
			out.close();
			return !out.fail();
		} },
		{ "a descriptor of its own", false, [](ZEK::SafeFileReplacement & r, const std::string & bytes) {
			const int fd = ::open(r.createTemporary("[test]").str().c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
			if (fd < 0)
				return false;
			const bool ok = ::write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
			return ::close(fd) == 0 && ok;
		} },
	};
	return kinds;
}

} // namespace


/*! Every kind of writer writes only the file its replacement made: a link (to a user's file, or
	naming nothing yet), a FIFO or a folder at the temporary's name is refused naming it and stays
	as it is; a user's file there keeps its bytes (the next name is taken); a link put at the name
	after the file was made is not written through, and the commit is refused. The same in a held
	output root (a run's folder). */
TEST(SafeFileReplacement, EveryWriterWritesOnlyTheTemporaryItMade) {
	enum InTheWay { LinkToAFile, DanglingLink, Fifo, Folder, UsersFile, LinkPutAfterwards };
	const std::vector<std::pair<InTheWay, const char *>> cases = {
		{ LinkToAFile, "a link to the user's file" }, { DanglingLink, "a dangling link" }, { Fifo, "a FIFO" },
		{ Folder, "a folder" }, { UsersFile, "a user's file" }, { LinkPutAfterwards, "a link put there once made" } };
	for (const bool inRoot : { false, true })
	for (const WriterKind & writer : writerKinds()) {
		for (const auto & c : cases) {
			SCOPED_TRACE(std::string(writer.m_name) + ", " + c.second + (inRoot ? ", in a held output root" : ""));
			KorvinaTest::ScratchDir dir;
			fs::create_directories(dir.path("mine"));
			fs::create_directories(dir.path("root"));
			ZEK::OutputRootLock lock;
			long holder = 0;
			std::string lockError;
			if (inRoot) {
				ASSERT_TRUE(lock.acquire(dir.path("root"), holder, lockError)) << lockError;
			}
			const std::string target = dir.write(inRoot ? "root/file.txt" : "file.txt", "old");
			const std::string thesis = dir.write("mine/keep.txt", "the user's thesis");
			bool committed = false;
			std::string refusal;
			std::string temporary;
			{
				ZEK::SafeFileReplacement replacement(ZEK::Path(target), writer.m_ownFile);
				temporary = replacement.temporaryPath().str();
				if (c.first == LinkToAFile)
					fs::create_symlink(thesis, temporary);
				else if (c.first == DanglingLink)
					fs::create_symlink(dir.path("mine/new.txt"), temporary);
				else if (c.first == Fifo)
					ASSERT_EQ(0, ::mkfifo(temporary.c_str(), 0600));
				else if (c.first == Folder)
					fs::create_directories(temporary);
				else if (c.first == UsersFile)
					std::ofstream(temporary, std::ios::binary) << "the user's file";
				try {
					if (c.first == LinkPutAfterwards) {
						replacement.createTemporary("[test]");
						std::error_code ec;
						fs::rename(temporary, dir.path("mine/aside"), ec);
						fs::create_symlink(thesis, temporary);
					}
					EXPECT_TRUE(writer.m_write(replacement, "new"));
					replacement.commit("[test]");
					committed = true;
				}
				catch (ZEK::Exception & ex) {
					refusal = ex.what();
				}
			}
			EXPECT_EQ("the user's thesis", contents(thesis));
			EXPECT_FALSE(fs::exists(dir.path("mine/new.txt")));
			EXPECT_FALSE(fs::is_symlink(target));
			if (c.first == UsersFile) {
				EXPECT_TRUE(committed) << refusal;
				EXPECT_EQ("new", contents(target));
				EXPECT_EQ("the user's file", contents(temporary));
				continue;
			}
			EXPECT_FALSE(committed);
			EXPECT_EQ("old", contents(target));
			EXPECT_NE(std::string::npos, refusal.find("its temporary file '" + temporary + "'")) << refusal;
			if (c.first == LinkPutAfterwards)
				EXPECT_EQ("new", contents(dir.path("mine/aside"))) << "the file made was written";
			else if (c.first == Fifo)
				EXPECT_TRUE(fs::is_fifo(fs::symlink_status(temporary)));
			else if (c.first == Folder)
				EXPECT_TRUE(fs::is_directory(fs::symlink_status(temporary)));
			else
				EXPECT_TRUE(fs::is_symlink(temporary));
		}
	}
}


/*! A write whose target is refused (write-protected) before it made its temporary file removes
	nothing: a user's file at the temporary's name keeps its bytes, for every kind of writer. */
TEST(SafeFileReplacement, ARefusedTargetLeavesAFileAtTheTemporarysName) {
	for (const WriterKind & writer : writerKinds()) {
		SCOPED_TRACE(writer.m_name);
		KorvinaTest::ScratchDir dir;
		const std::string target = dir.write("file.txt", "old");
		fs::permissions(target, fs::perms::owner_read | fs::perms::group_read);
		std::string temporary;
		{
			ZEK::SafeFileReplacement replacement(ZEK::Path(target), writer.m_ownFile);
			temporary = replacement.temporaryPath().str();
			std::ofstream(temporary, std::ios::binary) << "the user's file";
			EXPECT_THROW(writer.m_write(replacement, "new"), ZEK::Exception);
		}
		EXPECT_EQ("the user's file", contents(temporary));
		EXPECT_EQ("old", contents(target));
	}
}


/*! A folder exchanged for another one (another project's) in the instant between the commit's
	last check and its rename: the new file lands in the folder the write held, never in the other
	one, which keeps its file. */
TEST(SafeFileReplacement, AFolderExchangedJustBeforeTheRenameIsNotWrittenInto) {
	for (const bool scoped : { false, true }) {
		SCOPED_TRACE(scoped ? "the caller holds the folder" : "the write holds the folder");
		KorvinaTest::ScratchDir dir;
		fs::create_directories(dir.path("real1"));
		fs::create_directories(dir.path("real2"));
		std::ofstream(dir.path("real1/file.txt"), std::ios::binary) << "this project";
		std::ofstream(dir.path("real2/file.txt"), std::ios::binary) << "the other project";
		{
			std::unique_ptr<ZEK::SafeFileFolderScope> scope;
			if (scoped)
				scope.reset(new ZEK::SafeFileFolderScope(dir.path("real1")));
			ZEK::SafeFileReplacement replacement{ ZEK::Path(dir.path("real1/file.txt")) };
			replacement.open("[test]") << "new";
			beforeNextRename = [&dir]() {
				fs::rename(dir.path("real1"), dir.path("x"));
				fs::rename(dir.path("real2"), dir.path("real1"));
				fs::rename(dir.path("x"), dir.path("real2"));
			};
			EXPECT_NO_THROW(replacement.commit("[test]"));
			beforeNextRename = nullptr;
		}
		// (real1 is the other project's folder now, real2 this one)
		EXPECT_EQ("the other project", contents(dir.path("real1/file.txt")));
		EXPECT_EQ("new", contents(dir.path("real2/file.txt")));
		for (const char * folder : { "real1", "real2" }) {
			std::vector<std::string> names;
			for (const fs::directory_entry & e : fs::directory_iterator(dir.path(folder)))
				names.push_back(e.path().filename().string());
			EXPECT_EQ(std::vector<std::string>{ "file.txt" }, names) << folder;
		}
	}
}


/*! A file begun anew along the way (a log, a result file) never writes through a link at its
	temporary's name: it is refused naming it, and the old file and the file the link names stay. */
TEST(SafeFileReplacement, AFileBegunAnewNeverWritesThroughALinkAtItsTemporary) {
	KorvinaTest::ScratchDir dir;
	fs::create_directories(dir.path("mine"));
	const std::string target = dir.write("run.log", "old");
	const std::string thesis = dir.write("mine/keep.txt", "the user's thesis");
	const std::string temporary = ZEK::SafeFileReplacement::temporaryPathFor(ZEK::Path(target),
		".tmp" + std::to_string(static_cast<long long>(::getpid()))).str();
	fs::create_symlink(thesis, temporary);
	std::ofstream out;
	std::string reason;
	EXPECT_FALSE(ZEK::SafeFileReplacement::openAsNewFile(out, ZEK::Path(target), 0, reason));
	out << "new";
	out.close();
	EXPECT_NE(std::string::npos, reason.find("its temporary file '" + temporary + "'")) << reason;
	EXPECT_EQ("the user's thesis", contents(thesis));
	EXPECT_EQ("old", contents(target));
	EXPECT_TRUE(fs::is_symlink(temporary));
}
