/*
 * Checks what the construction view draws for a project and how it reacts to changes. The tests
 * load a project or edit it in place and announce the change through the handler, then inspect the
 * view's items: cells, grid and boundary lines, rotation axis and markers. One metre is 10000
 * scene units in the expected numbers. Further tests cover fitting after loading, thumbnails,
 * including failed writes, and assignments outside the grid.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsLineItem>
#include <QGraphicsTextItem>
#include <QImage>
#include <QScrollBar>
#include <QSignalSpy>

#include <KorvinaTest/WriteFailures.h>

#include "ConstructionTestFixtures.h"
#include "KorConstructionGraphicsView.h"
#include "KorGraphicsItemCoordinateElement.h"
#include "KorGraphicsItemDiscElement.h"
#include "KorProjectHandler.h"

using namespace ConstructionTest;
using KORVINA::Assignment;

namespace {

// The view is created after the base fixture has built settings and handler, and deleted in
// TearDown() before the base destructor takes them away.
class KorConstructionGraphicsViewTest : public ConstructionFixture {
protected:
	void SetUp() override {
		m_view.reset(new KorConstructionGraphicsView(nullptr));
		// The fixed size matters to the fitting test, whose expected zoom level is worked out from
		// 400 x 300 pixels.
		m_view->resize(400, 300);
	}
	void TearDown() override {
		m_view.reset();
	}

	/*! The boundary line item (z 5) from p1 to p2 in scene units, or nullptr. */
	QGraphicsLineItem * boundaryLine(QPointF p1, QPointF p2) const {
		// The order of the end points counts: a line running from p2 to p1 is not found.
		for (QGraphicsItem * item : m_view->boundaryLines()) {
			QGraphicsLineItem * line = static_cast<QGraphicsLineItem *>(item);
			if (line->zValue() == 5 && line->line().p1() == p1 && line->line().p2() == p2)
				return line;
		}
		return nullptr;
	}

	std::unique_ptr<KorConstructionGraphicsView>	m_view;
};

} // namespace


TEST_F(KorConstructionGraphicsViewTest, OneCellPerElementColouredByMaterial) {
	loadProject(wallProject());
	EXPECT_EQ(m_view->columnCount(), 3u);
	EXPECT_EQ(m_view->rowCount(), 2u);
	ASSERT_EQ(m_view->cellItems().size(), 6);
	EXPECT_EQ(m_view->assignedElementCount(), 5u);
	for (unsigned int i = 0; i < 3; ++i)
		for (unsigned int j = 0; j < 2; ++j) {
			const KorGraphicsItemDiscElement * cell = m_view->cellItem(i, j);
			ASSERT_NE(cell, nullptr);
			EXPECT_EQ(cell->zValue(), 2);
			// Cell (2, 1) is the one wallProject() leaves without material; it is expected to be
			// fully transparent white.
			const QColor expected = (i == 2 && j == 1) ? QColor(255, 255, 255, 0) : QColor(200, 90, 60);
			EXPECT_EQ(cell->brush().color(), expected) << i << "," << j;
		}
	// column 1, row 1: x 0.2..0.5 m, y 0.1..0.4 m
	EXPECT_EQ(m_view->cellItem(1, 1)->rect(), QRectF(QPointF(2000, 1000), QPointF(5000, 4000)));
	// Three columns have 4 vertical lines and two rows have 3 horizontal ones.
	EXPECT_EQ(m_view->gridLines().size(), 4 + 3);
	// The wall measures 10000 x 4000 units, and a tenth of each extent is added on every side:
	// 1000 left and right, 400 above and below.
	EXPECT_EQ(m_view->scene()->sceneRect(), QRectF(-1000, -400, 12000, 4800));
}


TEST_F(KorConstructionGraphicsViewTest, GridWithoutStepsIsOneMetreSquare) {
	// a project file needs steps; the grid of an open project may still lose them
	loadProject(wallProject());
	project().m_disc = KORVINA::Disc();
	project().m_disc.XSteps.m_data.clear();
	project().m_disc.YSteps.m_data.clear();
	project().m_disc.ZSteps.m_data.clear();
	project().m_assignments.m_assignments.clear();
	// Edits made directly in the project are announced here; the checks below rely on the view
	// having rebuilt its items by the time the call returns.
	handler().setModified(KorProjectHandler::GridModified, nullptr);
	ASSERT_EQ(m_view->cellItems().size(), 1);
	EXPECT_EQ(m_view->cellItem(0, 0)->rect(), QRectF(0, 0, 10000, 10000));
	EXPECT_EQ(m_view->cellItem(0, 0)->brush().color(), QColor(255, 255, 255, 0));
	EXPECT_EQ(m_view->gridLines().size(), 4);
}


TEST_F(KorConstructionGraphicsViewTest, BoundaryLinesByKindOfFace) {
	// two columns of 0.5 m, one row of 1 m: the face between them at x = 5000
	struct Case {
		const char *					name;
		std::vector<Assignment>			assignments;
		Qt::PenStyle					style;	// NoPen: no line
		int								width;
	};
	const Assignment brickLeft = assignment(Assignment::AT_Material, "Brick", 0, 0, 0, 0);
	const Assignment brickRight = assignment(Assignment::AT_Material, "Brick", 1, 0, 1, 0);
	const Assignment insulationRight = assignment(Assignment::AT_Material, "Insulation", 1, 0, 1, 0);
	// The left side of column 1 is the same face at x = 5000 that the other cases look at.
	const Assignment contact = assignment(Assignment::AT_ContactCondition, "Gap", 1, 0, 1, 0, Assignment::AL_Left);
	const Case cases[] = {
		{ "same material", { brickLeft, brickRight }, Qt::NoPen, 0 },
		{ "contact condition", { brickLeft, brickRight, contact }, Qt::DashLine, 3 },
		{ "material change", { brickLeft, insulationRight }, Qt::SolidLine, 1 },
		{ "surface without interface", { brickLeft }, Qt::DashDotDotLine, 1 },
	};
	for (const Case & c : cases) {
		KORVINA::Project p = gridProject({ 0.5, 0.5 }, { 1.0 });
		p.m_assignments.m_assignments = c.assignments;
		loadProject(p);
		QGraphicsLineItem * line = boundaryLine(QPointF(5000, 0), QPointF(5000, 10000));
		if (c.style == Qt::NoPen) {
			EXPECT_EQ(line, nullptr) << c.name;
			continue;
		}
		ASSERT_NE(line, nullptr) << c.name;
		EXPECT_EQ(line->pen().style(), c.style) << c.name;
		EXPECT_EQ(line->pen().width(), c.width) << c.name;
		// A cosmetic pen keeps its width in pixels at every zoom; otherwise 3 would mean 3 scene
		// units, or 0.3 mm of the construction.
		EXPECT_TRUE(line->pen().isCosmetic()) << c.name;
		EXPECT_EQ(line->pen().color(), QColor(Qt::black)) << c.name;
	}
	// the surface without interface lies over a white line
	bool whiteUnderlay = false;
	// Relies on the project of the last case, brick on the left only, still being loaded. Adding
	// or moving cases after it breaks this check.
	for (QGraphicsItem * item : m_view->boundaryLines())
		if (item->zValue() == 4 && static_cast<QGraphicsLineItem *>(item)->line() == QLineF(5000, 0, 5000, 10000))
			whiteUnderlay = static_cast<QGraphicsLineItem *>(item)->pen().color() == QColor(Qt::white);
	EXPECT_TRUE(whiteUnderlay);
}


TEST_F(KorConstructionGraphicsViewTest, SurfaceWithInterfaceAndRunsAlongABoundary) {
	KORVINA::Project p = gridProject({ 0.5, 0.5 }, { 0.2, 0.3 });
	p.m_assignments.m_assignments = { assignment(Assignment::AT_Material, "Brick", 0, 0, 1, 1),
		assignment(Assignment::AT_Interface, "Outside", 0, 0, 0, 1, Assignment::AL_Left) };
	loadProject(p);
	// the left surface of both rows is one solid 3 px line
	QGraphicsLineItem * left = boundaryLine(QPointF(0, 0), QPointF(0, 5000));
	ASSERT_NE(left, nullptr);
	EXPECT_EQ(left->pen().style(), Qt::SolidLine);
	EXPECT_EQ(left->pen().width(), 3);
	// the bottom surface of both columns is one dash-dot-dot line
	QGraphicsLineItem * bottom = boundaryLine(QPointF(0, 0), QPointF(10000, 0));
	ASSERT_NE(bottom, nullptr);
	EXPECT_EQ(bottom->pen().style(), Qt::DashDotDotLine);
	// Both columns are brick, so the face between them has no line.
	EXPECT_EQ(boundaryLine(QPointF(5000, 0), QPointF(5000, 5000)), nullptr);
}


TEST_F(KorConstructionGraphicsViewTest, OnlyGridAssignmentAndMaterialChangesRebuild) {
	loadProject(wallProject());
	QSignalSpy cleared(m_view.get(), &KorConstructionGraphicsView::selectionCleared);
	// This list and the one below together hold each number from 0 to 16 once. Here an unchanged
	// item address shows that the cells were not rebuilt.
	for (int type : { 1, 4, 5, 7, 8, 9, 12, 13, 14, 15, 16 }) {
		QGraphicsItem * before = m_view->cellItem(0, 0);
		handler().setModified(type, nullptr);
		EXPECT_EQ(m_view->cellItem(0, 0), before) << type;
	}
	EXPECT_EQ(cleared.count(), 0);
	for (int type : { 0, 2, 3, 6, 10, 11 }) {
		// A rebuilt cell could get the address of the deleted one, so this loop looks at the
		// selection instead, which a rebuild drops. It has to be set again for each type.
		m_view->selectCells(ZEK::rectangle<unsigned int>(0, 0, 0, 0));
		handler().setModified(type, nullptr);
		EXPECT_EQ(m_view->selectionRect().left, KorConstructionGraphicsView::NONE) << type;
	}
	// One signal for each of the six types; selecting cells must not send it.
	EXPECT_EQ(cleared.count(), 6);
}


TEST_F(KorConstructionGraphicsViewTest, LoadingFitsTheConstructionOnceTheEventLoopRuns) {
	m_view->setZoomLevel(-100);
	loadProject(wallProject());
	// The fit is deferred, so the level set before loading still holds until events are processed.
	EXPECT_EQ(m_view->zoomLevel(), -100);
	QCoreApplication::processEvents();
	// 0.95 x 300 px over 0.4 m is the limit: 0.95 x 400 px over 1 m: 20 log10(0.038) - 1 = -29.4
	EXPECT_EQ(m_view->zoomLevel(), -29);
}


TEST_F(KorConstructionGraphicsViewTest, RotationAxisAndEquidistantMarkers) {
	KORVINA::Project p = wallProject();
	// A single z step of 0 is what makes the view draw the rotation axis here; the test later sets
	// it to 1 and expects the axis to vanish.
	p.m_disc.ZSteps.m_data = { 0.0 };
	p.m_assignments.m_assignments.push_back(coordinate(1.5, 0.05));	// beyond the last column
	loadProject(p);
	ASSERT_NE(m_view->axisLine(0), nullptr);
	EXPECT_EQ(m_view->axisLine(0)->zValue(), 200);
	EXPECT_EQ(m_view->axisLine(0)->pen().style(), Qt::DashDotLine);
	EXPECT_EQ(m_view->axisLine(1)->zValue(), 199);
	EXPECT_EQ(m_view->axisLine(1)->pen().color(), QColor(Qt::white));
	EXPECT_EQ(m_view->axisText()->toPlainText(), QString("Rotation Axis"));
	// The axis has to reach beyond the top of the wall at 0.4 m.
	EXPECT_GT(m_view->axisLine(0)->line().y2(), 4000.0);

	ASSERT_EQ(m_view->coordinateMarkers().size(), 1);
	const KorGraphicsItemCoordinateElement * marker =
		static_cast<KorGraphicsItemCoordinateElement *>(m_view->coordinateMarkers().front());
	EXPECT_EQ(marker->centre(), QPointF(15000, 500));
	EXPECT_EQ(marker->zValue(), 50);
	// Dividing by the scale keeps the marker 6 pixels large on screen.
	EXPECT_NEAR(marker->size(), 6 / m_view->scaleFactor(), 1e-9);

	m_view->setEquidistantModeEnabled(true);
	ASSERT_EQ(m_view->coordinateMarkers().size(), 1);
	// Fetched again rather than reusing the old pointer, which may not outlive the change of mode.
	marker = static_cast<KorGraphicsItemCoordinateElement *>(m_view->coordinateMarkers().front());
	// cells of 10000 / 3 x 4000 / 2: half a cell past the last column, in the middle of row 0
	EXPECT_NEAR(marker->centre().x(), 3.5 * 10000 / 3, 1e-6);
	EXPECT_NEAR(marker->centre().y(), 1000, 1e-6);
	EXPECT_NE(m_view->axisText(), nullptr);

	// Announces an unchanged grid first, so the axis also goes through a rebuild before the change
	// that removes it.
	handler().setModified(KorProjectHandler::GridModified, nullptr);
	project().m_disc.ZSteps.m_data = { 1.0 };
	handler().setModified(KorProjectHandler::GridModified, nullptr);
	EXPECT_EQ(m_view->axisText(), nullptr);
	EXPECT_EQ(m_view->axisLine(0), nullptr);
}


TEST_F(KorConstructionGraphicsViewTest, ThumbnailLeavesTheViewAsItWas) {
	loadProject(wallProject());
	m_view->setZoomLevel(-30);
	m_view->setEquidistantModeEnabled(true);
	m_view->setGridLinesVisible(false);
	m_view->setDiscretizationGridVisible(false);
	// One above the minimum, so a scroll bar that was merely reset to its start would be noticed.
	m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->minimum() + 1);
	const int hScroll = m_view->horizontalScrollBar()->value();
	const int vScroll = m_view->verticalScrollBar()->value();
	m_view->selectCells(ZEK::rectangle<unsigned int>(0, 0, 0, 0));

	const QString previous = QDir::currentPath();
	// The picture path is relative, so the working directory is moved to the scratch directory. It
	// belongs to the whole process and is put back before the first ASSERT, which could leave the
	// test early.
	QDir::setCurrent(QString::fromStdString(m_dir.str()));
	m_view->createThumbnail("t/x.png");
	QDir::setCurrent(previous);

	const QImage picture(QString::fromStdString(m_dir.path("t/x.png")));
	ASSERT_FALSE(picture.isNull());
	EXPECT_EQ(picture.size(), QSize(150, 150));
	EXPECT_EQ(picture.pixelColor(0, 0), QColor(Qt::white));
	// A little left of the middle, just short of 0.5 m and in the upper row, the wall is brick;
	// from 0.5 m on that row has the cell without material.
	EXPECT_EQ(picture.pixelColor(68, 72), QColor(200, 90, 60)) << "the construction fills the middle";

	EXPECT_EQ(m_view->zoomLevel(), -30);
	EXPECT_TRUE(m_view->equidistantModeEnabled());
	EXPECT_FALSE(m_view->gridEnabled());
	EXPECT_FALSE(m_view->discretizationGridVisible());
	EXPECT_EQ(m_view->horizontalScrollBar()->value(), hScroll);
	EXPECT_EQ(m_view->verticalScrollBar()->value(), vScroll);
	EXPECT_EQ(m_view->cellItems().size(), 6);
	// The selection is the exception: it was set before the thumbnail and is expected to be gone
	// afterwards.
	EXPECT_EQ(m_view->selectionRect().left, KorConstructionGraphicsView::NONE);
}


TEST_F(KorConstructionGraphicsViewTest, AThumbnailThatCannotBeWrittenLeavesNoCutPicture) {
	loadProject(wallProject());
	const QString thumbs = QString::fromStdString(m_dir.path("thumbs"));
	const QString file = thumbs + "/wall.k6p.png";
	const QByteArray outdated(3000, 'o');
	const auto writeOutdated = [&]() {
		QDir().mkpath(thumbs);
		QFile f(file);
		ASSERT_TRUE(f.open(QIODevice::WriteOnly));
		f.write(outdated);
	};
	const QString complete = QString::fromStdString(m_dir.path("complete.png"));
	m_view->createThumbnail(complete);
	const qint64 size = QFileInfo(complete).size();
	// Above 200 bytes, half the size exceeds 100, so the limits 64 and size / 2 differ and both
	// cut the picture short.
	ASSERT_GT(size, 200);
	// a picture that could not be renewed is not kept to be shown again as the construction's
	for (const rlim_t limit : { rlim_t(64), static_cast<rlim_t>(size / 2) }) {
		SCOPED_TRACE(limit);
		writeOutdated();
		{
			// The limit applies only inside this block, so the checks after it run under normal
			// conditions.
			KorvinaTest::FullDisk disk(limit);
			m_view->createThumbnail(file);
		}
		EXPECT_FALSE(QFileInfo::exists(file));
		// Hidden files are listed too, so a leftover temporary file with a leading dot would be
		// found.
		EXPECT_TRUE(QDir(thumbs).entryList(QDir::Files | QDir::Hidden).isEmpty()) << "no temporary file stays";
	}
	m_view->createThumbnail(file);
	EXPECT_EQ(QImage(file).size(), QSize(150, 150));
	// Equal size to the first picture shows that the earlier failures left nothing behind that
	// affects a later write.
	EXPECT_EQ(QFileInfo(file).size(), size);
}


TEST_F(KorConstructionGraphicsViewTest, AssignmentsBeyondTheGridStopTheMaterialLookupWithoutFailing) {
	loadProject(wallProject());
	std::vector<Assignment> & assignments = project().m_assignments.m_assignments;
	// The wall has columns 0 to 2 and two assignments, so this entry gets index 2 and stands
	// before the insulation. That order is what the test depends on.
	assignments.push_back(assignment(Assignment::AT_Output, "out", 3, 0, 3, 0));	// a column that is gone
	assignments.push_back(assignment(Assignment::AT_Material, "Insulation", 0, 0, 0, 0));
	// Neither range nor location is set, so this entry keeps the defaults of a new assignment and
	// must not colour a cell or raise the count.
	Assignment unset;
	unset.m_type = Assignment::AT_Material;
	unset.m_reference = "Brick";
	assignments.push_back(unset);
	handler().setModified(KorProjectHandler::AssignmentsModified, nullptr);
	ASSERT_EQ(m_view->cellItems().size(), 6);
	EXPECT_EQ(m_view->assignedElementCount(), 5u);
	EXPECT_EQ(m_view->cellItem(0, 0)->brush().color(), QColor(200, 90, 60)) << "the lookup stops before the insulation";

	// Removes the output at index 2. The lookup now reaches the insulation, which comes after the
	// brick in the list and therefore wins in cell (0, 0).
	assignments.erase(assignments.begin() + 2);
	handler().setModified(KorProjectHandler::AssignmentsModified, nullptr);
	EXPECT_EQ(m_view->cellItem(0, 0)->brush().color(), QColor(250, 230, 120));
}
