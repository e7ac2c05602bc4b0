/*
 * Runs the whole sketch widget: exports, clipboard, chain files, styles, zoom, tool bar and side
 * panel. The fixture shows a widget filled with data and holds a recorder that takes the place of
 * the dialogs: a test puts the file name, filter or dialog action into it, triggers the widget,
 * then reads the captions and messages it collected. The recorder keeps its contents between
 * steps, so tests clear the messages before counting again. A separate test covers the widget
 * before it has data, when there is no scene.
 */
#include <gtest/gtest.h>

#include <functional>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QImage>
#include <QListWidget>
#include <QSlider>
#include <QTabWidget>
#include <QTreeWidget>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>

#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include <Panelo/ComboBoxFontSize.h>

#include <PLANO/AreaAssignmentGraphicsItem.h>
#include <PLANO/AssignmentStyleDialog.h>
#include <PLANO/GraphicsScene2D.h>
#include <PLANO/GraphicsView2D.h>
#include <PLANO/MaterialAssignmentGraphicsItem.h>
#include <PLANO/SidePanel.h>
#include <PLANO/Widget2DView.h>

#include "SketchDialogRecorder.h"
#include "SketchFixtures.h"

using namespace PLANO;
using namespace SketchFixtures;
using KORVINA::Assignment;

namespace {

/*! Two materials in a row with a field condition over A and an output over B. */
ConstructionViewSetup2D setupWithAreas() {
	ConstructionViewSetup2D s = twoMaterialsInARow();
	s.m_assignments[Assignment::AT_FieldCondition].push_back(
		assignment(Assignment::AT_FieldCondition, Assignment::AL_Element, "Source", 0, 0, 2, 0));
	s.m_assignments[Assignment::AT_Output].push_back(
		assignment(Assignment::AT_Output, Assignment::AL_Element, "Out", 3, 0, 5, 0));
	// A second output with the same name, lying within the first one (3 to 4 inside 3 to 5). It
	// lets the style test check that a name used twice is listed once.
	s.m_assignments[Assignment::AT_Output].push_back(
		assignment(Assignment::AT_Output, Assignment::AL_Element, "Out", 3, 0, 4, 0));
	s.setOutputColors({ { "Out", QColor(0, 0, 255) } });
	s.setFieldConditionColors({ { "Source", QColor(255, 0, 0) } });
	return s;
}


/*! A horizontal chain over both materials. */
std::vector<MeasurementChainInfo> oneChain() {
	// The two elements cover the same ranges as the areas in setupWithAreas(): the first ends at
	// 2, the second runs from 3 to 5. A widget taking this chain needs data with a matching grid.
	MeasurementChainInfo chain;
	MeasurementChainElementInfo a;
	a.m_xEnd = 2;
	MeasurementChainElementInfo b;
	b.m_xStart = 3;
	b.m_xEnd = 5;
	chain.m_elements = { a, b };
	return { chain };
}


// Returns the style of the first area found with this name, even if several share it. The type is
// compared before the cast, since the scene holds other kinds of items too. With no match the test
// is marked as failed but goes on with a default style.
AreaStyle styleOfArea(const GraphicsScene2D & scene, const QString & name) {
	for (QGraphicsItem * item : scene.items())
		if (item->type() == AreaAssignmentGraphicsItem::Type
			&& static_cast<AreaAssignmentGraphicsItem *>(item)->name() == name)
			return static_cast<AreaAssignmentGraphicsItem *>(item)->areaStyle();
	ADD_FAILURE() << "no area " << name.toStdString();
	return AreaStyle();
}


/*! A shown sketch widget with data, and recorded dialogs. */
class WidgetFixture : public ::testing::Test {
protected:
	WidgetFixture() {
		m_widget.resize(800, 500);
		m_widget.setData(setupWithAreas());
		m_widget.show();
	}

	// Only builds the path; nothing is created, so a name such as "missing/x.svg" points into a
	// folder that does not exist.
	QString file(const std::string & name) const { return QString::fromStdString(m_dir.path(name)); }

	/*! Output of pdfinfo for the file. */
	static QString pdfinfo(const QString & fileName) {
		// Needs the pdfinfo program on the search path. If it does not start or takes longer than
		// ten seconds the result is empty, and the caller's search for the page size fails.
		QProcess p;
		p.start("pdfinfo", QStringList() << fileName);
		if (!p.waitForFinished(10000))
			return QString();
		return QString::fromUtf8(p.readAllStandardOutput());
	}

	// The order matters: members are built from top to bottom and destroyed in reverse, so the
	// folder and the dialog recorder are there for the widget's whole life.
	KorvinaTest::ScratchDir	m_dir;
	SketchDialogRecorder	m_dialogs;
	Widget2DView			m_widget;
};

} // namespace


TEST_F(WidgetFixture, ExportToFilesBySuffix) {
	GraphicsScene2D * scene = m_widget.scene();
	ASSERT_NE(scene, nullptr);
	// A size set on purpose before the exports: the repeated checks for 9 show that no export,
	// whether it succeeds or fails, leaves the labels at another size.
	scene->setFontSize(9);

	// the suffix is compared in lower case
	ASSERT_TRUE(m_widget.exportImageToFile(file("x.PDF")));
	const QString info = pdfinfo(file("x.PDF"));
	EXPECT_TRUE(info.contains("(A4)")) << info.toStdString();
	EXPECT_EQ(scene->measurementChainProperties().m_fontSize, 9);

	m_widget.setMeasurementChains(oneChain());
	ASSERT_TRUE(m_widget.exportImageToFile(file("x.svg")));
	QFile svg(file("x.svg"));
	ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
	const QByteArray svgText = svg.readAll();
	EXPECT_TRUE(svgText.contains("<title>Sketch2D Export</title>"));
	EXPECT_TRUE(svgText.contains("<desc>Exported from Sketch2DDialog</desc>"));
	EXPECT_TRUE(svgText.contains(">0.03</text>"));	// the chain labels are drawn
	EXPECT_EQ(scene->measurementChainProperties().m_fontSize, 9);

	ASSERT_TRUE(m_widget.exportImageToFile(file("x.png")));
	QImage png(file("x.png"));
	EXPECT_EQ(png.size(), m_widget.m_view->size());

	// An unknown suffix and a blank name are refused before any file appears.
	EXPECT_FALSE(m_widget.exportImageToFile(file("x.jpg")));
	EXPECT_FALSE(QFile::exists(file("x.jpg")));
	EXPECT_FALSE(m_widget.exportImageToFile("  "));
	// an unwritable target fails and keeps the label size
	EXPECT_FALSE(m_widget.exportImageToFile(file("missing/x.svg")));
	EXPECT_FALSE(m_widget.exportImageToFile(file("missing/x.pdf")));
	EXPECT_EQ(scene->measurementChainProperties().m_fontSize, 9);
	// exportImageToFile() tells a failure only by its return value; the message box belongs to the
	// export action tested next.
	EXPECT_TRUE(m_dialogs.m_messages.isEmpty());
}


TEST_F(WidgetFixture, ExportActionAddsSuffixAndReportsFailure) {
	const struct { const char * filter; const char * suffix; } cases[] = {
		{ "SVG Vector Graphic (*.svg)", ".svg" }, { "PDF Document (*.pdf)", ".pdf" }, { "PNG Image (*.png)", ".png" } };
	for (const auto & c : cases) {
		// Cuts the suffix, which is four characters long in all three cases: "name.svg" becomes
		// "name". The widget has to add it again from the selected filter.
		m_dialogs.m_fileName = file(std::string("name") + c.suffix).chopped(4);
		m_dialogs.m_selectedFilter = c.filter;
		m_widget.m_actionExportImage->trigger();
		EXPECT_TRUE(QFile::exists(file(std::string("name") + c.suffix))) << c.filter;
	}
	EXPECT_EQ(m_dialogs.m_captions.first(), "Export Sketch");
	EXPECT_EQ(m_dialogs.m_filters.first(), "PNG Image (*.png);;SVG Vector Graphic (*.svg);;PDF Document (*.pdf)");
	EXPECT_TRUE(m_dialogs.m_messages.isEmpty());

	m_dialogs.m_fileName = file("x.jpg");
	// The PNG filter of the last round is still selected, yet the name keeps its own ".jpg" and
	// the export fails, with the unchanged name in the message.
	m_widget.m_actionExportImage->trigger();
	ASSERT_EQ(m_dialogs.m_messages.size(), 1);
	EXPECT_EQ(m_dialogs.m_messages[0], "Export failed|The sketch could not be exported to '" + file("x.jpg") + "'.");

	// cancelled: nothing written, nothing shown
	m_dialogs.m_messages.clear();
	// An empty file name is what a cancelled file dialog gives back.
	m_dialogs.m_fileName.clear();
	m_widget.exportImage();
	m_widget.saveAsPng();
	EXPECT_TRUE(m_dialogs.m_messages.isEmpty());

	// a failed PNG save is reported as well
	m_dialogs.m_fileName = file("missing/x.png");
	m_widget.saveAsPng();
	ASSERT_EQ(m_dialogs.m_messages.size(), 1);
	EXPECT_TRUE(m_dialogs.m_messages[0].startsWith("Export failed|"));
	m_dialogs.m_fileName = file("saved.png");
	m_widget.saveAsPng();
	EXPECT_FALSE(QImage(file("saved.png")).isNull());
}


TEST_F(WidgetFixture, PropertiesReachSceneAndToolBar) {
	GraphicsScene2D * scene = m_widget.scene();
	// The box gets a known list of sizes, so that 13 falls between two entries and 99 lies beyond
	// the last.
	m_widget.m_fontSizeBox->clear();
	for (int size : { 8, 10, 12, 14 })
		m_widget.m_fontSizeBox->addItem(QString::number(size), size);
	// Chosen beforehand so that a box left alone can be told from one that was set: "CM" matches
	// no entry and "mm" stays.
	m_widget.m_unitBox->setCurrentText("mm");

	SketchViewProperties view;
	view.m_gridVisible = false;
	view.m_gridColor = QColor(10, 20, 30);
	view.m_backgroundColor = QColor(240, 240, 200);
	MeasurementChainProperties chains;
	chains.m_fontSize = 13;
	chains.m_unit = "CM";
	chains.m_lineWidth = 3;
	chains.m_space = 40;
	m_widget.setProperties(view, chains);

	EXPECT_EQ(m_widget.m_unitBox->currentText(), "mm");	// no exact match: the box stays
	// The scene takes the unit as given, even though the box cannot show it.
	EXPECT_EQ(scene->measurementChainProperties().m_unit, "CM");
	// 13 is not in the list, so the box shows 14, the next larger entry.
	EXPECT_EQ(m_widget.m_fontSizeBox->currentText(), "14");
	EXPECT_EQ(m_widget.m_lineWidthBox->value(), 3);
	EXPECT_EQ(m_widget.m_spaceBox->value(), 40);
	EXPECT_FALSE(m_widget.m_actionToggleGrid->isChecked());
	EXPECT_EQ(scene->measurementChainProperties().m_lineWidth, 3);
	EXPECT_EQ(scene->measurementChainProperties().m_space, 40);
	const SketchViewProperties back = m_widget.viewProperties();
	EXPECT_FALSE(back.m_gridVisible);
	EXPECT_EQ(back.m_gridColor, QColor(10, 20, 30));
	EXPECT_EQ(back.m_backgroundColor, QColor(240, 240, 200));
	EXPECT_EQ(back.m_objectVisibilities, SketchViewProperties().m_objectVisibilities);

	chains.m_fontSize = 99;
	chains.m_unit = "cm";
	m_widget.setProperties(view, chains);
	// No entry reaches 99, and the box still shows 14.
	EXPECT_EQ(m_widget.m_fontSizeBox->currentText(), "14");
	EXPECT_EQ(m_widget.m_unitBox->currentText(), "cm");

	// tool bar and side panel inputs drive the scene
	m_widget.m_actionToggleGrid->setChecked(true);
	EXPECT_TRUE(scene->gridVisible());
	m_widget.m_spaceBox->setValue(55);
	m_widget.m_sidePanel->m_unit->setCurrentText("mm");
	m_widget.m_sidePanel->m_lineWidth->setValue(5);
	// All three inputs end in the same chain properties: the space comes from the tool bar, the
	// unit and line width from the side panel.
	EXPECT_EQ(scene->measurementChainProperties().m_space, 55);
	EXPECT_EQ(scene->measurementChainProperties().m_unit, "mm");
	EXPECT_EQ(scene->measurementChainProperties().m_lineWidth, 5);

	// a new data set replaces the scene; the old one's connections go with it
	m_widget.setData(twoMaterialsInARow());
	// The scene is asked for anew from here on, because the pointer taken at the start belongs to
	// the replaced one. The inputs get values different from their present ones (55 to 60, grid on
	// to off), since a Qt input sends no change signal for the value it already has.
	EXPECT_NE(m_widget.scene(), nullptr);
	m_widget.m_spaceBox->setValue(60);
	EXPECT_EQ(m_widget.scene()->measurementChainProperties().m_space, 60);
	m_widget.m_actionToggleGrid->setChecked(false);
	EXPECT_FALSE(m_widget.scene()->gridVisible());
}


TEST_F(WidgetFixture, SidePanelShowsItsTextsWhole) {
	// a narrow widget takes the room from the sketch, not from the panel
	m_widget.resize(500, 400);
	// Lets the layout take up the new size before widths are measured.
	QApplication::processEvents();
	const SidePanel & panel = *m_widget.m_sidePanel;
	const QList<QPushButton *> buttons = panel.findChildren<QPushButton *>();
	// The exact counts keep the loops from passing on an empty list; a button or group added to
	// the panel has to be counted here and below.
	ASSERT_EQ(buttons.size(), 2);
	for (const QPushButton * b : buttons)
		EXPECT_GE(b->width(), b->sizeHint().width()) << b->text().toStdString();
	const QList<QGroupBox *> groups = panel.findChildren<QGroupBox *>();
	ASSERT_EQ(groups.size(), 4);
	for (const QGroupBox * g : groups)
		EXPECT_GE(g->width(), g->fontMetrics().horizontalAdvance(g->title())) << g->title().toStdString();
}


TEST(Widget2DView, NothingHappensBeforeData) {
	SketchDialogRecorder dialogs;
	Widget2DView widget;
	// The clipboard is shared by all tests of the process, so an image copied earlier has to go
	// before its absence can be checked.
	QApplication::clipboard()->clear();
	widget.setUnit("cm");
	widget.setFontSize(20);
	widget.setLineWidth(3);
	widget.setSpace(50);
	widget.setVisibilities(ObjectVisibilities());
	widget.onToggleGrid(false);
	widget.onNewMeasurementChainHorizontal();
	widget.onFullScreen();
	widget.copyToClipboard();
	widget.setMeasurementChains(oneChain());
	widget.setProperties(SketchViewProperties(), MeasurementChainProperties());
	EXPECT_TRUE(QApplication::clipboard()->image().isNull());
	EXPECT_EQ(widget.scene(), nullptr);
	EXPECT_TRUE(widget.measurementChains().empty());
	// The values set above (cm, 20, 3, 50) are dropped, not stored for a later scene.
	EXPECT_EQ(widget.measurementChainProperties(), MeasurementChainProperties());
	const SketchViewProperties view = widget.viewProperties();
	EXPECT_EQ(view.m_gridColor, QColor(0xc0, 0xc0, 0xc0));
	EXPECT_EQ(view.m_backgroundColor, QColor(Qt::white));
	// The grid reads as off here although the tool bar's grid action starts checked: with no
	// scene, the view properties are plain defaults.
	EXPECT_FALSE(view.m_gridVisible);
	EXPECT_FALSE(widget.exportImageToFile("x.png"));
	EXPECT_EQ(widget.sizeHint(), QSize(1400, 1200));
	// the tool bar starts at its minima
	EXPECT_EQ(widget.m_unitBox->currentText(), "m");
	EXPECT_EQ(widget.m_lineWidthBox->value(), 1);
	EXPECT_EQ(widget.m_spaceBox->value(), 10);
	EXPECT_TRUE(widget.m_actionToggleGrid->isChecked());
	EXPECT_FALSE(widget.m_actionRectZoom->isChecked());
	// the tool bar images are built in
	for (QAction * action : { widget.m_actionExportImage, widget.m_actionCopy, widget.m_actionHorizontalChain,
							  widget.m_actionVerticalChain, widget.m_actionFullscreen, widget.m_actionZoomIn,
							  widget.m_actionZoomOut, widget.m_actionRectZoom, widget.m_actionToggleGrid })
		EXPECT_FALSE(action->icon().pixmap(32, 32).isNull()) << action->text().toStdString();
	// The counterpart to the loop above: a path with no picture behind it gives a null pixmap, so
	// the loop does notice a missing image.
	EXPECT_TRUE(QIcon(":/icons/none.svg").pixmap(32, 32).isNull());
	// styles are kept without a scene
	std::map<QString, AreaStyle> styles{ { "Out", AreaStyle() } };
	widget.setAreaStyles(styles, {}, {});
	EXPECT_EQ(widget.outputStyles(), styles);
	EXPECT_TRUE(dialogs.m_messages.isEmpty());
}


TEST_F(WidgetFixture, CopyPutsTheViewOnTheClipboard) {
	QApplication::clipboard()->clear();
	m_widget.m_actionCopy->trigger();
	const QImage image = QApplication::clipboard()->image();
	// The copied image has the size of the view in the widget, like the PNG export.
	EXPECT_EQ(image.size(), m_widget.m_view->size());
}


TEST_F(WidgetFixture, ChainFilesExportedAndImported) {
	m_widget.setMeasurementChains(oneChain());
	ASSERT_EQ(m_widget.measurementChains(), oneChain());
	QSignalSpy status(m_widget.m_sidePanel, &SidePanel::statusMessageChanged);

	// written with ".xml" appended, then "Xml exported!"
	m_dialogs.m_fileName = file("chains");
	m_widget.onExportMeasurementChains();
	ASSERT_TRUE(QFile::exists(file("chains.xml")));
	ASSERT_EQ(status.count(), 1);
	EXPECT_EQ(status[0][0].toString(), "Xml exported!");
	EXPECT_EQ(m_dialogs.m_captions.last(), "Save File");
	EXPECT_EQ(m_dialogs.m_filters.last(), "XML Files (*.xml)");

	// a failed write is reported and is no success
	m_dialogs.m_fileName = file("missing/chains.xml");
	m_widget.onExportMeasurementChains();
	// Still the one signal of the first export: the spy goes on counting, and the failed write
	// added none.
	EXPECT_EQ(status.count(), 1);
	ASSERT_EQ(m_dialogs.m_messages.size(), 1);
	EXPECT_EQ(m_dialogs.m_messages[0], "File can't be saved!");
	m_dialogs.m_messages.clear();
	m_widget.writeStringToFile("text", file("missing/text.txt"));
	EXPECT_EQ(m_dialogs.m_messages, QStringList() << "File can't be saved!");
	m_dialogs.m_messages.clear();
	m_widget.writeStringToFile("new text", file("chains.txt"));
	QFile text(file("chains.txt"));
	ASSERT_TRUE(text.open(QIODevice::ReadOnly));
	EXPECT_EQ(text.readAll(), "new text");

	// a cancelled export writes nothing and reports nothing
	m_dialogs.m_fileName.clear();
	m_widget.onExportMeasurementChains();
	EXPECT_EQ(status.count(), 1);

	// imported into a second widget on the same grid
	Widget2DView second;
	second.setData(setupWithAreas());
	m_dialogs.m_fileName = file("chains.xml");
	second.onImportMeasurementChains();
	EXPECT_EQ(second.measurementChains(), oneChain());
	EXPECT_EQ(m_dialogs.m_captions.last(), "Open File");

	// a malformed or missing file is reported and the chains stay
	const QString bad = QString::fromStdString(m_dir.write("bad.xml", "<KorvinaProject><broken"));
	// Two different failures, a file with broken XML and one that does not exist, have to give the
	// same kind of message.
	for (const QString & name : { bad, file("none.xml") }) {
		m_dialogs.m_fileName = name;
		second.onImportMeasurementChains();
		ASSERT_EQ(m_dialogs.m_messages.size(), 1);
		EXPECT_TRUE(m_dialogs.m_messages[0].startsWith("File corrupt. Error:\n")) << m_dialogs.m_messages[0].toStdString();
		// Something must follow the fixed heading, so the user is told a reason too.
		EXPECT_GT(m_dialogs.m_messages[0].size(), QString("File corrupt. Error:\n").size());
		EXPECT_EQ(second.measurementChains(), oneChain());
		m_dialogs.m_messages.clear();
	}
	m_dialogs.m_fileName.clear();
	second.onImportMeasurementChains();
	EXPECT_TRUE(m_dialogs.m_messages.isEmpty());
	EXPECT_EQ(second.measurementChains(), oneChain());
}


TEST_F(WidgetFixture, AreaStylesEditedOrKept) {
	AreaStyle green;
	green.m_color = QColor(0, 200, 0);
	m_widget.setAreaStyles({ { "Out", green } }, {}, {});
	EXPECT_EQ(styleOfArea(*m_widget.scene(), "Out").m_color, QColor(0, 200, 0));

	// the dialog lists the distinct names; its changes are discarded when cancelled
	QStringList outputNames;
	// Runs in place of the dialog's own event loop; the returned value counts as the button
	// pressed. It stays in the recorder until replaced and writes to outputNames, which therefore
	// has to outlive it.
	m_dialogs.m_exec = [&outputNames](QDialog & dialog) {
		// The cast to a reference throws if another dialog is opened, which fails the test.
		AssignmentStyleDialog & d = dynamic_cast<AssignmentStyleDialog &>(dialog);
		QTreeWidget * tree = d.m_trees[AssignmentStyleDialog::Outputs];
		for (int i = 0; i < tree->topLevelItemCount(); ++i)
			outputNames << tree->topLevelItem(i)->text(0);
		// Tab and row are chosen before the alpha is set, because the new value goes to the
		// selected entry.
		d.m_tabWidget->setCurrentIndex(AssignmentStyleDialog::Outputs);
		tree->topLevelItem(0)->setSelected(true);
		d.m_alpha->setValue(33);
		return int(QDialog::Rejected);
	};
	m_widget.m_actionAreaStyles->trigger();
	// Two areas are called "Out", yet the list has one row.
	EXPECT_EQ(outputNames.size(), 1);
	EXPECT_EQ(m_widget.outputStyles().at("Out"), green);
	EXPECT_EQ(styleOfArea(*m_widget.scene(), "Out"), green);

	// accepted: widget and scene take the styles
	m_dialogs.m_exec = [](QDialog & dialog) {
		AssignmentStyleDialog & d = dynamic_cast<AssignmentStyleDialog &>(dialog);
		d.m_tabWidget->setCurrentIndex(AssignmentStyleDialog::Outputs);
		d.m_trees[AssignmentStyleDialog::Outputs]->topLevelItem(0)->setSelected(true);
		d.m_alpha->setValue(33);
		return int(QDialog::Accepted);
	};
	m_widget.editAreaStyles();
	// Stops the test if the name is missing, as at() in the next line would throw.
	ASSERT_EQ(m_widget.outputStyles().count("Out"), 1u);
	EXPECT_EQ(m_widget.outputStyles().at("Out").m_alpha, 33);
	EXPECT_EQ(styleOfArea(*m_widget.scene(), "Out").m_alpha, 33);
	// No style was ever set for "Source"; accepting the dialog stores one for it as well, though
	// only the output was edited.
	EXPECT_EQ(m_widget.sourceStyles().count("Source"), 1u);
}


TEST_F(WidgetFixture, ToolBarDrivesViewAndChains) {
	GraphicsView2D * view = m_widget.m_view;
	// m11 is the horizontal scale of the view, taken here as the fitted scale that the zoom steps
	// are measured against.
	const double fitted = view->transform().m11();
	m_widget.m_actionZoomIn->trigger();
	EXPECT_NEAR(view->transform().m11(), fitted * 1.2, 1e-9);
	m_widget.m_actionZoomOut->trigger();
	m_widget.m_actionZoomOut->trigger();
	// One step in and two steps out leave 1.2 / 1.2 / 1.2 = 1 / 1.2 of the fitted scale.
	EXPECT_NEAR(view->transform().m11(), fitted / 1.2, 1e-9);
	m_widget.m_actionFullscreen->trigger();
	// The action fits the view again, whatever the zoom was before.
	EXPECT_NEAR(view->transform().m11(), fitted, 1e-9);
	m_widget.m_actionRectZoom->setChecked(true);
	EXPECT_TRUE(m_widget.rectZoomEnabled());
	m_widget.m_actionRectZoom->setChecked(false);
	EXPECT_FALSE(view->rectZoomEnabled());

	// selected materials become a chain; the side panel lists the selection
	for (QGraphicsItem * item : m_widget.scene()->items())
		if (item->type() == MaterialAssignmentGraphicsItem::Type)
			item->setSelected(true);
	EXPECT_EQ(m_widget.m_sidePanel->m_selectedItems->count(), 2);
	m_widget.m_actionHorizontalChain->trigger();
	m_widget.m_actionVerticalChain->trigger();
	// Both chains come from the same two materials, so the selection has to survive the making of
	// the first. They are kept in the order made: orientation 1 is horizontal, 2 vertical.
	const std::vector<MeasurementChainInfo> chains = m_widget.measurementChains();
	ASSERT_EQ(chains.size(), 2u);
	EXPECT_EQ(chains[0].m_orientation, 1);
	EXPECT_EQ(chains[1].m_orientation, 2);
}


TEST_F(WidgetFixture, FittedSceneHoldsConstructionAndChains) {
	// chains around the construction make it larger than the rectangle fitted before
	MeasurementChainInfo vertical;
	vertical.m_orientation = 2;
	MeasurementChainElementInfo all;
	all.m_xEnd = 5;
	vertical.m_elements = { all };
	std::vector<MeasurementChainInfo> chains = oneChain();
	chains.push_back(vertical);
	m_widget.setProperties(SketchViewProperties(), MeasurementChainProperties());
	m_widget.setMeasurementChains(chains);
	ObjectVisibilities all0;
	m_widget.setVisibilities(all0);
	GraphicsScene2D * scene = m_widget.scene();
	const QRectF whole = scene->chainsBoundingRect();
	// The scene rectangle may be larger than the contents, as it follows the shape of the view.
	// The spare room goes to the left and equally above and below: with contents 100 wide in a
	// rectangle 130 wide, all 30 lie on the left. The tolerance of 1e-9 only allows for rounding.
	const QRectF rect = scene->sceneRect();
	EXPECT_LE(rect.left(), whole.left() + 1e-9);
	EXPECT_GE(rect.right(), whole.right() - 1e-9);
	EXPECT_LE(rect.top(), whole.top() + 1e-9);
	EXPECT_GE(rect.bottom(), whole.bottom() - 1e-9);
	// right-aligned, vertically centred
	EXPECT_NEAR(rect.right(), whole.right(), 1e-9);
	EXPECT_NEAR(rect.center().y(), whole.center().y(), 1e-9);
}


/*! The sketch's file roads on a full disk and into a read-only folder: an old file larger than one
	page stays byte for byte and the road reports the failure. */
TEST_F(WidgetFixture, ExportsKeepTheOldFileWhenItCannotBeWritten) {
	m_widget.setMeasurementChains(oneChain());
	const auto image = [this](const QString & target) { return m_widget.exportImageToFile(target); };
	const struct {
		const char *							name;
		std::function<bool(const QString &)>	write;
	} roads[] = { { "x.png", image }, { "x.svg", image }, { "x.pdf", image },
		{ "chains.xml", [this](const QString & target) {
			// writeStringToFile() returns no result, so success is read from the absence of a
			// message; older messages must go first or they would count as a failure.
			m_dialogs.m_messages.clear();
			m_widget.writeStringToFile(QString(9000, QChar('c')), target);
			return m_dialogs.m_messages.isEmpty(); } } };
	// Shorter than each newly written file, which the size limit further down relies on.
	const std::string old(4500, 'o');
	for (const auto & road : roads) {
		SCOPED_TRACE(road.name);
		const QString fresh = file(std::string("fresh/") + road.name);
		// Written only to create the folder, since the exports make none themselves.
		m_dir.write("fresh/.keep", "");
		ASSERT_TRUE(road.write(fresh));
		const qint64 complete = QFileInfo(fresh).size();
		ASSERT_GT(complete, static_cast<qint64>(old.size()));

		const std::string full = m_dir.write(std::string("full/") + road.name, old);
		{
			// The limit lies halfway between the old and the new size: for the text of 9000 bytes
			// it is 4500 + 4500 / 2 = 6750. The old file fits below it, while the new one breaks
			// off partway.
			KorvinaTest::FullDisk disk(static_cast<rlim_t>(old.size() + (complete - old.size()) / 2));
			EXPECT_FALSE(road.write(QString::fromStdString(full))) << "full disk reported as success";
		}
		const std::string locked = m_dir.write(std::string("locked/") + road.name, old);
		{
			KorvinaTest::ReadOnlyFolder folder(m_dir.path("locked"));
			// A process with administrator rights can write to a read-only folder all the same;
			// the attempt is then left out, and the old file is simply read back below.
			if (folder.holds()) {
				EXPECT_FALSE(road.write(QString::fromStdString(locked))) << "read-only folder reported as success";
			}
		}
		// Read back only after both blocks have ended, when the size limit and the folder lock are
		// lifted again.
		for (const std::string & target : { full, locked }) {
			QFile f(QString::fromStdString(target));
			ASSERT_TRUE(f.open(QIODevice::ReadOnly));
			EXPECT_EQ(f.readAll(), QByteArray::fromStdString(old)) << target;
		}
	}
}
