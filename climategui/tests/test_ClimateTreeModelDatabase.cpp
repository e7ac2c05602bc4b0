/*
 * Checks the tree model that is filled from the directories of the standard and the user database.
 * Databases lays out both below a scratch directory and writes climate files into them;
 * readDatabases() then turns subdirectories into groups and files into stations, and the tests
 * look at the result through the ordinary item model calls or through the searches by name and
 * file. Files therefore have to be written before readDatabases() is called. Further tests cover
 * what a scan leaves out, the filter that disables stations, and adding a station by hand.
 */
#include <gtest/gtest.h>

#include <QBitArray>
#include <QColor>
#include <QDir>
#include <QFile>

#include <KorvinaTest/MessageRecorder.h>
#include <KorvinaTest/ScratchDir.h>
#include <WTXGUI/ClimateTreeModelDatabase.h>

#include "WtxguiTestEnvironment.h"

using WTXGUI::ClimateTreeModelDatabase;
using WTXGUI::StationInformation;
using namespace WtxguiTest;

namespace {

/*! Two databases below a scratch directory. */
struct Databases {
	KorvinaTest::ScratchDir		dir;
	WTXGUI::ClimateGuiSettings	settings;
	Databases() {
		settings.m_climateDatabaseDir = QString::fromStdString(dir.path("std"));
		settings.m_userClimateDatabaseDir = QString::fromStdString(dir.path("user"));
		// Both directories are created at once, so a test that writes into one of them still has
		// an existing, empty other one.
		QDir().mkpath(settings.m_climateDatabaseDir);
		QDir().mkpath(settings.m_userClimateDatabaseDir);
	}
	// A method named std does not get in the way of std::string, because a name in front of :: is
	// only looked up among namespaces, types and templates.
	std::string std(const std::string & rel, const WTX::ClimateDataLoader & l) { return writeClimateFile(dir.path("std/" + rel), l); }
	std::string user(const std::string & rel, const WTX::ClimateDataLoader & l) { return writeClimateFile(dir.path("user/" + rel), l); }
};

QString display(const QAbstractItemModel & m, const QModelIndex & parent, int row, int col) {
	// A cell without data gives an empty text here, so tests that need to tell the two apart ask
	// data().isValid() instead.
	return m.index(row, col, parent).data().toString();
}

} // namespace

TEST(ClimateTreeModelDatabase, BothDatabasesShareTheirGroups) {
	Databases db;
	db.std("Europe/Germany/Berlin.c6b", completeYear());
	const std::string potsdam = db.user("Europe/Germany/Potsdam.c6b", completeYear("Potsdam"));
	ClimateTreeModelDatabase m;
	m.readDatabases(db.settings);
	// Europe/Germany exists in both databases but appears once, with the stations of both below
	// it.
	ASSERT_EQ(m.rowCount(), 1);
	EXPECT_EQ(m.columnCount(), 2);
	const QModelIndex europe = m.index(0, 0);
	EXPECT_EQ(europe.data().toString(), "Europe");
	EXPECT_FALSE(m.index(0, 1).data().isValid());
	// The column count follows the kind of the first child: one column for groups, two for
	// stations, where column 0 holds the decoration and column 1 the name.
	EXPECT_EQ(m.columnCount(europe), 1) << "first child is a group";
	ASSERT_EQ(m.rowCount(europe), 1);
	const QModelIndex germany = m.index(0, 0, europe);
	EXPECT_EQ(germany.data().toString(), "Germany");
	EXPECT_EQ(m.parent(germany), europe);
	EXPECT_FALSE(m.parent(europe).isValid());
	EXPECT_EQ(m.columnCount(germany), 2) << "first child is a station";
	ASSERT_EQ(m.rowCount(germany), 2);
	EXPECT_EQ(display(m, germany, 0, 1), "Berlin");
	EXPECT_EQ(display(m, germany, 1, 1), "Potsdam");
	EXPECT_FALSE(m.index(0, 0, germany).data().isValid());
	// The colour tells where a station comes from: black for the standard database, blue for the
	// user's.
	EXPECT_EQ(m.index(0, 1, germany).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
	EXPECT_EQ(m.index(1, 1, germany).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::blue));
	EXPECT_EQ(m.columnCount(m.index(0, 0, germany)), 1) << "a station has no children";
	EXPECT_EQ(m.index(1, 0, germany).data(Qt::UserRole).toString(), QFileInfo(QString::fromStdString(potsdam)).absoluteFilePath());
	// The bits show which quantities the file has; a complete year has all five set.
	const QBitArray bits = m.index(1, 0, germany).data(Qt::DecorationRole).toBitArray();
	ASSERT_EQ(bits.size(), 5);
	EXPECT_EQ(bits.count(true), 5);
	EXPECT_FALSE(m.index(1, 1, germany).data(Qt::DecorationRole).isValid());
	EXPECT_EQ(m.headerData(0, Qt::Horizontal).toString(), "World");

	const StationInformation * s = m.stationInformation(m.index(1, 0, germany));
	ASSERT_NE(s, nullptr);
	EXPECT_EQ(s->m_type, 1);
	// The categories are the directories between the database and the file, outermost first.
	EXPECT_EQ(s->m_categories, QStringList({ "Europe", "Germany" }));
	EXPECT_EQ(m.stationInformation(germany), nullptr);
	EXPECT_EQ(m.stationInformation(QModelIndex()), nullptr);

	// groups are enabled but cannot be selected
	EXPECT_TRUE(m.flags(germany) & Qt::ItemIsEnabled);
	EXPECT_FALSE(m.flags(germany) & Qt::ItemIsSelectable);

	// The search takes the absolute path, the same form that Qt::UserRole returns.
	EXPECT_EQ(m.indexOfFile(QFileInfo(QString::fromStdString(potsdam)).absoluteFilePath()).parent(), germany);
	EXPECT_FALSE(m.indexOfFile("/nowhere/x.c6b").isValid());
	EXPECT_EQ(m.stationInformation(m.indexOfName("Berlin"))->m_type, 0);
	// Only stations are found by name, and only by the whole name: neither the group "Germany" nor
	// the beginning "Ber" matches.
	EXPECT_FALSE(m.indexOfName("Germany").isValid());
	EXPECT_FALSE(m.indexOfName("Ber").isValid());
}

TEST(ClimateTreeModelDatabase, FileNamesExtensionsAndNesting) {
	Databases db;
	// The station name ends at the first dot, so this one is called "Berlin", while the full file
	// name is kept beside it.
	db.std("Berlin.epw.c6b", completeYear());
	db.std("Upper.C6B", completeYear());
	db.std("a/b/c/d/e/Deep.c6b", completeYear());
	// Needs a file system that tells "Case" from "case"; otherwise both files would end up in one
	// directory.
	db.std("Case/x.c6b", completeYear());
	db.std("case/y.c6b", completeYear());
	db.dir.write("std/notes.txt", "no climate file");
	ClimateTreeModelDatabase m;
	m.readDatabases(db.settings);
	const QModelIndex epw = m.indexOfName("Berlin");
	ASSERT_TRUE(epw.isValid());
	EXPECT_FALSE(epw.parent().isValid()) << "a file directly in the database lies below World";
	EXPECT_EQ(m.stationInformation(epw)->m_filename, "Berlin.epw.c6b");
	EXPECT_TRUE(m.indexOfName("Upper").isValid());
	const QModelIndex deep = m.indexOfName("Deep");
	ASSERT_TRUE(deep.isValid());
	int depth = 0;
	// Stops at the invalid index that stands for the root, so only the groups a to e are counted.
	for (QModelIndex p = deep.parent(); p.isValid(); p = p.parent())
		++depth;
	EXPECT_EQ(depth, 5);
	EXPECT_NE(m.indexOfName("x").parent(), m.indexOfName("y").parent()) << "names differing in case are two groups";
}

TEST(ClimateTreeModelDatabase, UnreadableFileIsReportedAndLeftOut) {
	Databases db;
	db.std("Europe/Good.c6b", completeYear());
	db.dir.write("std/Europe/Bad.c6b", "garbage");
	// Created before the scan, so that it is there to record the messages the scan gives.
	KorvinaTest::MessageRecorder rec;
	ClimateTreeModelDatabase m;
	m.readDatabases(db.settings);
	const QModelIndex europe = m.index(0, 0);
	ASSERT_EQ(m.rowCount(europe), 1);
	EXPECT_EQ(display(m, europe, 0, 1), "Good");
	// Fatal, because back() must not be called on an empty list.
	ASSERT_FALSE(rec.m_entries.empty());
	EXPECT_EQ(rec.m_entries.back().msg, "Could not read climate file");
	EXPECT_EQ(rec.m_entries.back().type, ZEK::MessageType::Error);
	EXPECT_EQ(rec.m_entries.back().fid, "[StationInformation::readInfo]");
}

TEST(ClimateTreeModelDatabase, EmptyOrMissingDirectoriesScanNothing) {
	KorvinaTest::ScratchDir dir;
	writeClimateFile(dir.path("Here.c6b"), completeYear());
	const QString oldCwd = QDir::currentPath();
	// QDir takes an empty path as the current directory. With a climate file lying there, a scan
	// of an empty setting would show up as a row.
	ASSERT_TRUE(QDir::setCurrent(QString::fromStdString(dir.str())));
	ClimateTreeModelDatabase m;
	WTXGUI::ClimateGuiSettings s;
	m.readDatabases(s);
	EXPECT_EQ(m.rowCount(), 0) << "an empty setting never scans the working directory";
	s.m_climateDatabaseDir = QString::fromStdString(dir.path("missing"));
	m.readDatabases(s);
	EXPECT_EQ(m.rowCount(), 0);
	// The working directory belongs to the whole process, so it is put back for the tests that
	// follow.
	QDir::setCurrent(oldCwd);
}

TEST(ClimateTreeModelDatabase, SymbolicLinksAreNotFollowed) {
	Databases db;
	// Lies beside std and not in it, so the model could reach it only through one of the links
	// below, one to the directory and one to the file.
	const std::string outside = writeClimateFile(db.dir.path("outside/Secret.c6b"), completeYear());
	db.std("Europe/Inside.c6b", completeYear());
	ASSERT_TRUE(QFile::link(QString::fromStdString(db.dir.path("outside")), db.settings.m_climateDatabaseDir + "/linkdir"));
	ASSERT_TRUE(QFile::link(QString::fromStdString(outside), db.settings.m_climateDatabaseDir + "/Linked.c6b"));
	ClimateTreeModelDatabase m;
	m.readDatabases(db.settings);
	// Shows that the scan did run, so the two misses below mean something.
	EXPECT_TRUE(m.indexOfName("Inside").isValid());
	EXPECT_FALSE(m.indexOfName("Secret").isValid());
	EXPECT_FALSE(m.indexOfName("Linked").isValid());
}

TEST(ClimateTreeModelDatabase, FilterDisablesStationsWithoutTheQuantities) {
	Databases db;
	db.std("All.c6b", completeYear());
	db.std("NoShortwave.c6b", hourlyYear({ {0, 10}, {1, 70} }));
	db.std("NoDrivingRain.c6b", hourlyYear({ {0, 10}, {2, 100}, {3, 50} }));
	ClimateTreeModelDatabase m;
	m.readDatabases(db.settings);
	auto enabled = [&m](const char * name) {
		// The check does not end the lambda, since the fatal kind cannot be used in a function
		// that returns a value.
		const QModelIndex i = m.indexOfName(name);
		EXPECT_TRUE(i.isValid()) << name;
		return bool(m.flags(i) & Qt::ItemIsEnabled) && bool(m.flags(i) & Qt::ItemIsSelectable);
	};
	// No flags have been set yet: by default a station without shortwave is disabled, while one
	// without driving rain is accepted.
	EXPECT_TRUE(enabled("All"));
	EXPECT_FALSE(enabled("NoShortwave"));
	EXPECT_TRUE(enabled("NoDrivingRain"));
	int layoutChanges = 0, resets = 0;
	QObject::connect(&m, &QAbstractItemModel::layoutChanged, [&layoutChanges]() { ++layoutChanges; });
	QObject::connect(&m, &QAbstractItemModel::modelReset, [&resets]() { ++resets; });
	m.setFilterFlags(false, false, false);
	EXPECT_TRUE(enabled("All"));
	EXPECT_TRUE(enabled("NoShortwave"));
	EXPECT_TRUE(enabled("NoDrivingRain"));
	// The third flag alone also disables NoShortwave, as that file holds only the quantities 0 and
	// 1.
	m.setFilterFlags(false, false, true);
	EXPECT_TRUE(enabled("All"));
	EXPECT_FALSE(enabled("NoShortwave"));
	EXPECT_FALSE(enabled("NoDrivingRain"));
	// One layout change for each of the two calls and no reset, since a reset would make views
	// drop their selection and expanded groups.
	EXPECT_EQ(layoutChanges, 2);
	EXPECT_EQ(resets, 0);
}

TEST(ClimateTreeModelDatabase, AddStationFilesUnderItsCategories) {
	Databases db;
	db.std("Europe/Germany/Berlin.c6b", completeYear());
	ClimateTreeModelDatabase m;
	m.readDatabases(db.settings);
	StationInformation s("Station 1", "Station 1.c6b", 1, "en");
	// Europe and Germany exist already and are reused; the empty category and Potsdam are created
	// below them.
	s.m_categories = QStringList({ "Europe", "Germany", "", "Potsdam" });
	m.addStation(s);
	const QModelIndex i = m.indexOfName("Station 1");
	ASSERT_TRUE(i.isValid());
	EXPECT_EQ(i.parent().data().toString(), "Potsdam");
	EXPECT_EQ(i.parent().parent().data().toString(), "") << "an empty category is a group with an empty name";
	EXPECT_EQ(i.parent().parent().parent().data().toString(), "Germany");
	// A second "Europe" would have made this 2.
	EXPECT_EQ(m.rowCount(), 1);
}
