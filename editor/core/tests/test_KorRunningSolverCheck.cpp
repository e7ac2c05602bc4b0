// Whether a running solver holds the place a file lands in: the names as written and where
// links (as the file name, in a chain, to a name not there yet, as a folder on the way) lead.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <KorvinaTest/RunningSolver.h>
#include <KorvinaTest/ScratchDir.h>

#include "KorRunningSolverCheck.h"

namespace fs = std::filesystem;

namespace {

QString q(const std::string & s) { return QString::fromStdString(s); }

/*! Makes the working folder the given one until the object goes. */
class WorkingFolder {
public:
	explicit WorkingFolder(const QString & folder) : m_previous(QDir::currentPath()) { QDir::setCurrent(folder); }
	~WorkingFolder() { QDir::setCurrent(m_previous); }
private:
	QString	m_previous;
};

} // namespace


// A run holds w/Wall1D; the user's folder out holds links that lead into it. Every road into
// the run's folder is seen, the roads that stay outside it are open, and once the run has ended
// every one of them is open.
TEST(KorRunningSolverCheck, SeesWhereTheNameAndTheFoldersOnItsWayReallyLead) {
	KorvinaTest::ScratchDir dir;
	dir.write("w/Wall1D/results/GeometryInfo.txt", "the run's geometry");
	dir.write("w/Other/results/x.txt", "another project's file");
	dir.write("out/notes.txt", "the user's notes");
	const auto link = [&](const std::string & name, const std::string & target) {
		fs::create_symlink(target, dir.path(name));
	};
	link("out/pkg.k6pp", dir.path("w/Wall1D/results/pkg.k6pp"));
	link("out/geometry.txt", dir.path("w/Wall1D/results/GeometryInfo.txt"));
	link("out/chain1", "chain2");
	link("out/chain2", "../w/Wall1D/results/chained.png");
	link("out/lnk", dir.path("w/Wall1D/results"));
	link("out/other.fmu", dir.path("w/Other/results/other.fmu"));
	link("out/loop1", "loop2");
	link("out/loop2", "loop1");
	KorvinaTest::RunningSolver solver(dir.path("w/Wall1D"));
	ASSERT_TRUE(solver.held());

	struct Case {
		const char *	road;
		std::string		path;		// below the scratch folder
		QStringList		names;		// below path
		bool			held;
		bool			relative;	// path given relative to the working folder
	};
	const Case cases[] = {
		{ "named inside the run's folder", "w/Wall1D/results/new.fmu", {}, true, false },
		{ "folders still to be made in it", "w/Wall1D/results/a/b/c.png", {}, true, false },
		{ "the name a link to a file not there yet", "out/pkg.k6pp", {}, true, false },
		{ "the name a link to the run's file", "out/geometry.txt", {}, true, false },
		{ "a chain of relative links", "out/chain1", {}, true, false },
		{ "a folder link on the way", "out/lnk/Wall2.fmu", {}, true, false },
		{ "folders to be made behind a folder link", "out/lnk/new/deeper/x.png", {}, true, false },
		{ "'..' after a folder link", "out/lnk/../up.txt", {}, true, false },
		{ "relative to the working folder", "out/pkg.k6pp", {}, true, true },
		{ "a name below that is a link", "out", { "notes.txt", "geometry.txt" }, true, false },
		{ "a name below through a folder link", "out", { "materials/brick.m6", "lnk/GeometryInfo.txt" }, true, false },
		{ "names below a folder to be made behind a link", "out/lnk/restored", { "wall.k6p" }, true, false },
		{ "the user's own folder", "out/plain.fmu", {}, false, false },
		{ "a link into another project's folder", "out/other.fmu", {}, false, false },
		{ "a loop of links", "out/loop1", {}, false, false },
		{ "names below the user's folder", "out", { "notes.txt", "materials/brick.m6", "chain3" }, false, false },
	};
	for (const bool running : { true, false }) {
		if (!running)
			solver.end();
		for (const Case & c : cases) {
			SCOPED_TRACE(std::string(c.road) + (running ? "" : " (run ended)"));
			const WorkingFolder working(q(dir.str()));
			const QString path = c.relative ? q(c.path) : q(dir.path(c.path));
			const QString text = KorRunningSolverCheck::runningSolverAt(path, c.names);
			if (!running || !c.held) {
				EXPECT_TRUE(text.isEmpty()) << text.toStdString();
				continue;
			}
			EXPECT_TRUE(text.contains("/w/Wall1D' is the output folder of a running solver")) << text.toStdString();
			EXPECT_TRUE(text.contains(QString("process %1").arg(solver.pid()))) << text.toStdString();
		}
	}
	// nothing was made on the way
	EXPECT_FALSE(QFileInfo::exists(q(dir.path("w/Wall1D/results/pkg.k6pp"))));
	EXPECT_FALSE(QFileInfo::exists(q(dir.path("w/Wall1D/results/a"))));
	EXPECT_FALSE(QFileInfo::exists(q(dir.path("w/Wall1D/results/new"))));
}
