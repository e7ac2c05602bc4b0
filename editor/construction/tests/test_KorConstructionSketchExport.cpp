/*
 * Tests the way from a construction to a sketch: which dialog the export action opens, how the 1D
 * dialog forms layers and side labels, and what reaches files, the clipboard and the report
 * settings. Boxes, file choosers and modal runs pass through hooks that the fixture replaces, so a
 * test sets m_chosenFile, m_answer or m_exec beforehand and reads m_boxes afterwards. The dialogs
 * draw the loaded project, so a test that draws calls loadProject first. The last test sends
 * sketches, reports, settings, preview and chart through the same write failures.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>

#include <KORVINA/Interface.h>
#include <KorvinaTest/WriteFailures.h>
#include <Panelo/AsciiDocReportWriter.h>
#include <Panelo/HtmlReportWriter.h>
#include <Panelo/OdtReportWriter.h>
#include <Panelo/ConstructionGraphicsSceneBase.h>
#include <Panelo/ConstructionView.h>
#include <Panelo/Dialogs.h>
#include <PLANO/Sketch2DDialog.h>
#include <SolverUI/QVEXChartDialogs.h>
#include <SolverUI/QVEXChartWidget.h>
#include <SolverUI/QVEXDefaultChartSeries.h>

#include "ConstructionTestFixtures.h"
#include "KorConstructionSketchExportDialog1D.h"
#include "KorConstructionWidget.h"
#include "KorPreview3DDialog.h"
#include "KorProjectHandler.h"
#include "KorReportSettings.h"
#include "KorSettings.h"

using namespace ConstructionTest;
using KORVINA::Assignment;
using KORVINA::Interface;

namespace {

/*! Boxes recorded as "title|text", questions answered with m_answer, the file chooser answered
	with m_chosenFile, modal runs with m_exec (without it a modal run fails the test). */
class KorConstructionSketchExportTest : public ConstructionFixture {
protected:
	// The hooks live outside the fixture and capture this, so they are set anew for each test and
	// point to the members of the running one.
	void SetUp() override {
		Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
		h.critical = [this](QWidget *, const QString & title, const QString & text) { m_boxes << title + "|" + text; };
		h.question = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << "?" + title + "|" + text;
			return m_answer;
		};
		h.getSaveFileName = [this](QWidget *, const QString & caption, const QString &, const QString & filter,
			QFileDialog::Options options)
		{
			EXPECT_EQ(caption, "Select output file");
			EXPECT_EQ(filter, "Images (*.pdf *.svg *.emf *.png);;All files (*.*)");
			// The chooser must not ask about overwriting, because the format's suffix is put on
			// afterwards: for a typed "wall" the file in question is "wall.png". The dialog asks
			// by itself, through the question hook.
			EXPECT_TRUE(options & QFileDialog::DontConfirmOverwrite);
			return m_chosenFile;
		};
		h.exec = [this](QDialog & d) {
			// Returning Rejected lets the calling code finish, so an unexpected dialog fails the
			// test instead of waiting for a user.
			if (!m_exec) {
				ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
				return int(QDialog::Rejected);
			}
			return m_exec(d);
		};
	}

	/*! Brick 0.1 + 0.2 m, Insulation 0.3 m, an unknown material 0.4 m in one row of 1 m. */
	KORVINA::Project wall1D() {
		KORVINA::Project p = gridProject({ 0.1, 0.2, 0.3, 0.4 }, { 1.0 });
		p.m_assignments.m_assignments = { assignment(Assignment::AT_Material, "Brick", 0, 0, 1, 0),
			assignment(Assignment::AT_Material, "Insulation", 2, 0, 2, 0),
			assignment(Assignment::AT_Material, "Unknown", 3, 0, 3, 0) };
		return p;
	}
	/*! An interface of the kind on the left side of the first column. */
	void addLeftInterface(Interface::type_t type, Interface::otherSideType_t otherSide) {
		Interface i;
		i.m_name = "Side";
		i.m_type = type;
		i.m_otherSideType = otherSide;
		project().m_conditions.m_interfaces.push_back(i);
		project().m_assignments.m_assignments.push_back(assignment(Assignment::AT_Interface, "Side", 0, 0, 0, 0, Assignment::AL_Left));
	}
	/*! The dialog with the wall drawn and the format chosen, the dimension set. */
	void prepare(KorConstructionSketchExportDialog1D & dialog, QRadioButton * format, const QString & dimension) {
		dialog.updateDrawing();
		format->click();
		dialog.m_lineEditResolution->setText(dimension);
	}
	std::string scratch(const std::string & name) { return m_dir.path(name); }
	static QByteArray contents(const std::string & path) {
		QFile f(QString::fromStdString(path));
		// A file that cannot be opened gives an empty array, the same as an empty file.
		return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
	}

	// Filled by the critical and question hooks in the order of their calls; a leading "?" marks a
	// question. Tests that count boxes clear it between steps.
	QStringList						m_boxes;
	bool							m_answer = false;
	// Empty stands for a chooser that the user cancelled.
	QString							m_chosenFile;
	std::function<int(QDialog &)>	m_exec;
};

/*! The record types of an EMF file, in order; empty when the records do not fill the file. */
std::vector<std::uint32_t> emfRecordTypes(const QByteArray & data) {
	std::vector<std::uint32_t> types;
	int pos = 0;
	while (pos + 8 <= data.size()) {
		std::uint32_t type = 0;
		std::uint32_t size = 0;
		std::memcpy(&type, data.constData() + pos, 4);
		std::memcpy(&size, data.constData() + pos + 4, 4);
		// A size below 8 cannot cover its own head, and a size of 0 would keep the loop on the
		// same spot for ever.
		if (size < 8 || size % 4 != 0)
			return {};
		types.push_back(type);
		pos += static_cast<int>(size);
	}
	// The last record has to end exactly at the end of the data. A cut record moves pos beyond it
	// and leftover bytes leave pos before it; both give an empty list.
	return pos == data.size() ? types : std::vector<std::uint32_t>();
}

} // namespace


// Several columns in a row 1.0 high, or several rows in a column 1.0 wide, get the 1D dialog. The
// same two rows in a column 0.5 wide get the 2D dialog, as does a grid with several columns and
// rows. With more than one step in z as well, no dialog opens and no box appears.
TEST_F(KorConstructionSketchExportTest, GridShapeChoosesTheSketch) {
	const struct {
		std::vector<double>	x;
		std::vector<double>	y;
		std::vector<double>	z;
		const char *		dialog;		// class run modally, "" for none
		const char *		labels;		// side labels and dimension of the 1D drawing
	} cases[] = {
		{ { 0.1, 0.2, 0.3 }, { 1.0 }, { 1.0 }, "KorConstructionSketchExportDialog1D", "left|right" },
		{ { 1.0 }, { 0.1, 0.2 }, { 1.0 }, "KorConstructionSketchExportDialog1D", "bottom|top" },
		// one column and one row: 1D by its row height, but there are no layers to draw
		{ { 0.3 }, { 1.0 }, { 1.0 }, "KorConstructionSketchExportDialog1D", "bottom|top|0" },
		{ { 0.5 }, { 0.1, 0.2 }, { 1.0 }, "PLANO::Sketch2DDialog", "" },
		{ { 0.5, 0.5 }, { 0.1, 0.2 }, { 1.0 }, "PLANO::Sketch2DDialog", "" },
		{ { 0.1, 0.2 }, { 0.1, 0.2 }, { 0.1, 0.2 }, "", "" }
	};
	// One widget serves all cases, so the export has to follow the project loaded last.
	KorConstructionWidget widget(nullptr);
	for (const auto & c : cases) {
		KORVINA::Project p = gridProject(c.x, c.y, c.z);
		p.m_assignments.m_assignments = { assignment(Assignment::AT_Material, "Brick", 0, 0,
			static_cast<unsigned int>(c.x.size() - 1), static_cast<unsigned int>(c.y.size() - 1)) };
		loadProject(p);
		QStringList ran;
		QString labels;
		// The dialog is inspected while it would run modally, as the hook is the place where the
		// test gets hold of it. Rejecting it ends the export without a file.
		m_exec = [&](QDialog & d) {
			ran << d.metaObject()->className();
			if (auto * d1 = qobject_cast<KorConstructionSketchExportDialog1D *>(&d)) {
				labels = d1->m_graphicsViewConstruction->m_firstText + "|" + d1->m_graphicsViewConstruction->m_secondText;
				// A drawing without layers has no extent, so the proposed dimension is 0. It is
				// added to the labels in this case alone, since otherwise the number depends on
				// the drawing.
				if (d1->m_graphicsViewConstruction->constructionScene()->layers().isEmpty())
					labels += "|" + d1->m_lineEditResolution->text();
			}
			return int(QDialog::Rejected);
		};
		widget.on_actionExportSketch_triggered();
		const std::string label = std::to_string(c.x.size()) + "x" + std::to_string(c.y.size()) + "x" + std::to_string(c.z.size());
		// An empty class name in the table means that no dialog may have run.
		EXPECT_EQ(ran, c.dialog[0] != '\0' ? QStringList{ c.dialog } : QStringList()) << label;
		EXPECT_EQ(labels, c.labels) << label;
	}
	EXPECT_TRUE(m_boxes.isEmpty());
}


// The four columns give three layers: columns 0 and 1 are both Brick and are joined to 0.1 + 0.2 =
// 0.3 m.
TEST_F(KorConstructionSketchExportTest, EqualNeighboursFormOneLayer) {
	loadProject(wall1D());
	KorConstructionSketchExportDialog1D dialog(nullptr);
	dialog.updateDrawing();
	const QVector<Panelo::ConstructionLayer> layers = dialog.m_graphicsViewConstruction->constructionScene()->layers();
	ASSERT_EQ(layers.size(), 3);
	const struct {
		const char *	name;
		double			width;
		int				index;
		QColor			color;
	} expected[] = {
		{ "Brick", 0.3, 0, QColor(200, 90, 60) },
		{ "Insulation", 0.3, 1, QColor(250, 230, 120) },
		// no reference of that name: white, index 0
		{ "Unknown", 0.4, 0, QColor(Qt::white) }
	};
	for (int i = 0; i < 3; ++i) {
		EXPECT_EQ(layers[i].m_name, expected[i].name);
		// The widths are sums of doubles, and 0.1 + 0.2 is not exactly 0.3, so they are compared
		// with a tolerance.
		EXPECT_NEAR(layers[i].m_width, expected[i].width, 1e-12) << expected[i].name;
		EXPECT_EQ(layers[i].m_materialIndex, expected[i].index) << expected[i].name;
		EXPECT_EQ(layers[i].m_color, expected[i].color) << expected[i].name;
		EXPECT_EQ(layers[i].m_hatchingType, 0);
	}
	// the proposed dimension is the drawing's smaller side
	const QRectF bounds = dialog.m_graphicsViewConstruction->scene()->itemsBoundingRect();
	EXPECT_GT(bounds.width(), 0);
	// The proposal is cut to whole pixels, not rounded, hence the cast.
	EXPECT_EQ(dialog.m_lineEditResolution->text().toInt(), static_cast<int>(std::min(bounds.width(), bounds.height())));
}


// A detailed interface is named after its other side if that is indoor or outdoor, and "detailed"
// otherwise. The interface sits on the left, so the second label stays "right" throughout.
TEST_F(KorConstructionSketchExportTest, InterfacesNameTheFirstSide) {
	const struct {
		Interface::type_t			type;
		Interface::otherSideType_t	otherSide;
		const char *				label;
	} cases[] = {
		{ Interface::IT_EngineeringIndoor, Interface::OST_SideOther, "inside" },
		{ Interface::IT_EngineeringOutdoor, Interface::OST_SideOther, "outside" },
		{ Interface::IT_Detailed, Interface::OST_SideIndoor, "inside" },
		{ Interface::IT_Detailed, Interface::OST_SideOutdoor, "outside" },
		{ Interface::IT_Detailed, Interface::OST_SideGround, "detailed" },
		{ Interface::IT_External, Interface::OST_SideOther, "external" },
		// ground contact says nothing about the side
		{ Interface::IT_GroundContact, Interface::OST_SideGround, "left" }
	};
	KorConstructionSketchExportDialog1D dialog(nullptr);
	for (const auto & c : cases) {
		// Loading the wall anew drops the interface of the previous case; otherwise several would
		// lie on the same side. The dialog is kept, so updateDrawing also has to replace the old
		// label.
		loadProject(wall1D());
		addLeftInterface(c.type, c.otherSide);
		dialog.updateDrawing();
		EXPECT_EQ(dialog.m_graphicsViewConstruction->m_firstText, c.label) << c.label;
		EXPECT_EQ(dialog.m_graphicsViewConstruction->m_secondText, "right") << c.label;
	}
}


TEST_F(KorConstructionSketchExportTest, FormatDecidesWhetherTheClipboardIsOffered) {
	KorConstructionSketchExportDialog1D dialog(nullptr);
	EXPECT_TRUE(dialog.m_radioButtonPNG->isChecked());
	EXPECT_TRUE(dialog.m_pushButtonCopyToClipboard->isEnabled());
	const struct {
		QRadioButton *	button;
		bool			copy;
	} cases[] = {
		{ dialog.m_radioButtonSVG, false }, { dialog.m_radioButtonPNG, true }, { dialog.m_radioButtonPDF, false },
		{ dialog.m_radioButtonEMF, true }
	};
	// The order switches between formats with and without copying, so the button has to change its
	// state at each click.
	for (const auto & c : cases) {
		c.button->click();
		EXPECT_EQ(dialog.m_pushButtonCopyToClipboard->isEnabled(), c.copy) << c.button->text().toStdString();
	}
	// EMF was clicked last; the format buttons exclude each other.
	EXPECT_TRUE(dialog.m_radioButtonEMF->isChecked());
	EXPECT_FALSE(dialog.m_radioButtonPNG->isChecked());
}


TEST_F(KorConstructionSketchExportTest, DimensionMustBeAPositiveWholeNumber) {
	loadProject(wall1D());
	KorConstructionSketchExportDialog1D dialog(nullptr);
	m_chosenFile = QString::fromStdString(scratch("wall"));
	// "12.5" shows that a fraction is refused and not cut to 12, and the empty text that there is
	// no default to fall back on.
	for (const char * text : { "12.5", "0", "-3", "", "x" }) {
		m_boxes.clear();
		prepare(dialog, dialog.m_radioButtonPNG, text);
		// The dialog closes after each refused input, so it is shown again to make the visibility
		// check below mean something.
		dialog.show();
		dialog.m_pushButtonWriteToFile->click();
		EXPECT_EQ(m_boxes, QStringList{ "Invalid input|Dimension must be a valid pixel size > 0." }) << text;
		EXPECT_FALSE(dialog.isVisible()) << "closed after the message: " << text;
		EXPECT_FALSE(QFile::exists(m_chosenFile + ".png")) << text;
	}
}


TEST_F(KorConstructionSketchExportTest, PdfCannotGoToTheClipboard) {
	loadProject(wall1D());
	KorConstructionSketchExportDialog1D dialog(nullptr);
	prepare(dialog, dialog.m_radioButtonPDF, "300");
	dialog.show();
	// the button is disabled for PDF; its slot refuses as well
	dialog.on_pushButtonCopyToClipboard_clicked();
	EXPECT_EQ(m_boxes, QStringList{ "Export error|Cannot copy PDF to clipboard." });
	// Unlike an invalid dimension, this refusal leaves the dialog open, so that another format can
	// be chosen.
	EXPECT_TRUE(dialog.isVisible());
	dialog.hide();
}


TEST_F(KorConstructionSketchExportTest, FilesHaveTheChosenSize) {
	loadProject(wall1D());
	KorConstructionSketchExportDialog1D dialog(nullptr);
	// the suffix typed in the file chooser gives way to the format's
	m_chosenFile = QString::fromStdString(scratch("wall.svg"));

	prepare(dialog, dialog.m_radioButtonPNG, "300");
	dialog.m_pushButtonWriteToFile->click();
	// The wall is 1 m by 1 m and the picture comes out square, with the dimension as both width
	// and height.
	EXPECT_EQ(QImage(QString::fromStdString(scratch("wall.png"))).size(), QSize(300, 300));

	prepare(dialog, dialog.m_radioButtonEMF, "300");
	dialog.m_pushButtonWriteToFile->click();
	const QByteArray emf = contents(scratch("wall.emf"));
	// An EMF file starts with a header record of at least 88 bytes that carries the signature "
	// EMF" at offset 40. The size is asserted first, so that the signature is not read from a
	// stub.
	ASSERT_GT(emf.size(), 88);
	EXPECT_EQ(emf.mid(40, 4), QByteArray(" EMF"));
	const std::vector<std::uint32_t> records = emfRecordTypes(emf);
	ASSERT_GE(records.size(), 2u);
	EXPECT_EQ(records.front(), 1u) << "header record";
	EXPECT_EQ(records.back(), 14u) << "end-of-file record";
	// Has to stand before the SVG export below, which writes to this very name.
	EXPECT_FALSE(QFile::exists(m_chosenFile)) << "no file under the typed suffix";

	prepare(dialog, dialog.m_radioButtonSVG, "300");
	dialog.m_pushButtonWriteToFile->click();
	EXPECT_TRUE(contents(scratch("wall.svg")).contains("viewBox=\"0 0 300 300\""));

	prepare(dialog, dialog.m_radioButtonPDF, "300");
	dialog.m_pushButtonWriteToFile->click();
	// The page has a fixed size in millimetres, so the dimension of 300 does not show in it: 200 /
	// 25.4 * 72 = 566.93 points.
	const QByteArray pdf = contents(scratch("wall.pdf"));
	// 200 mm square at 72 dpi: 566.93 pt
	const QRegularExpressionMatch box = QRegularExpression("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]").match(QString::fromLatin1(pdf.constData(), pdf.size()));
	ASSERT_TRUE(box.hasMatch()) << pdf.mid(pdf.indexOf("/MediaBox"), 60).toStdString();
	EXPECT_NEAR(box.captured(1).toDouble(), 566.93, 0.01);
	EXPECT_NEAR(box.captured(2).toDouble(), 566.93, 0.01);
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join('\n').toStdString();
}


TEST_F(KorConstructionSketchExportTest, ClipboardGetsPixmapOrMetafile) {
	loadProject(wall1D());
	KorConstructionSketchExportDialog1D dialog(nullptr);
	prepare(dialog, dialog.m_radioButtonPNG, "120");
	dialog.m_pushButtonCopyToClipboard->click();
	EXPECT_EQ(QApplication::clipboard()->pixmap().size(), QSize(120, 120));
	prepare(dialog, dialog.m_radioButtonEMF, "120");
	dialog.m_pushButtonCopyToClipboard->click();
	// The clipboard owns this object, so the test must not delete it.
	const QMimeData * mime = QApplication::clipboard()->mimeData();
	ASSERT_NE(mime, nullptr);
	EXPECT_TRUE(mime->hasFormat("image/x-emf"));
	EXPECT_TRUE(m_boxes.isEmpty());
}


TEST_F(KorConstructionSketchExportTest, ExistingFilesAreKeptUnlessConfirmed) {
	loadProject(wall1D());
	KorConstructionSketchExportDialog1D dialog(nullptr);
	// The old content is plain text and no picture, so a write that started before the answer
	// would show.
	const std::string png = m_dir.write("wall.png", "keep");
	m_chosenFile = QString::fromStdString(scratch("wall"));
	prepare(dialog, dialog.m_radioButtonPNG, "100");
	dialog.show();
	m_answer = false;
	dialog.m_pushButtonWriteToFile->click();
	EXPECT_EQ(m_boxes, QStringList{ "?Confirm overwrite|The file 'wall.png' exists already. Overwrite?" });
	EXPECT_EQ(contents(png), QByteArray("keep"));
	EXPECT_FALSE(dialog.isVisible()) << "the dialog closes after No as well";

	m_answer = true;
	// The dialog is hidden by now, but click() works on a hidden button as long as it is enabled.
	dialog.m_pushButtonWriteToFile->click();
	EXPECT_EQ(QImage(QString::fromStdString(png)).size(), QSize(100, 100));

	// a cancelled file chooser does nothing
	m_boxes.clear();
	m_chosenFile.clear();
	dialog.show();
	dialog.m_pushButtonWriteToFile->click();
	EXPECT_TRUE(m_boxes.isEmpty());
	// Cancelling the chooser keeps the dialog open, whereas answering No to the overwrite question
	// above closes it.
	EXPECT_TRUE(dialog.isVisible());
	dialog.hide();
}


TEST_F(KorConstructionSketchExportTest, FailedWritesAreReported) {
	loadProject(wall1D());
	KorConstructionSketchExportDialog1D dialog(nullptr);
	// Neither folder exists, so the formats cannot open their target. The typed ".png" is replaced
	// by the suffix of the format, and the message names the resulting path.
	m_chosenFile = QString::fromStdString(scratch("missing/folder/wall.png"));
	const QString base = QString::fromStdString(scratch("missing/folder/wall"));
	const struct {
		QRadioButton *	format;
		const char *	extension;
	} cases[] = { { dialog.m_radioButtonPNG, ".png" }, { dialog.m_radioButtonSVG, ".svg" },
		{ dialog.m_radioButtonPDF, ".pdf" }, { dialog.m_radioButtonEMF, ".emf" } };
	for (const auto & c : cases) {
		m_boxes.clear();
		prepare(dialog, c.format, "50");
		dialog.m_pushButtonWriteToFile->click();
		EXPECT_EQ(m_boxes, QStringList{ "Export error|The sketch could not be exported to '" + base + c.extension + "'." })
			<< c.extension;
	}
}


TEST_F(KorConstructionSketchExportTest, AcceptedSketch2DKeepsItsSettingsForTheReports) {
	// Two columns and two rows, so the export action opens the 2D dialog.
	KORVINA::Project p = gridProject({ 0.2, 0.3 }, { 0.4, 0.5 });
	p.m_assignments.m_assignments = { assignment(Assignment::AT_Material, "Brick", 0, 0, 1, 1) };
	loadProject(p);
	KorReportSettings & reports = *m_settings->m_reportSettings;
	// Read beforehand so that the test flips whatever the default is and does not rely on its
	// value.
	const bool gridVisible = reports.sketch2D(16, 0).m_viewProperties.m_gridVisible;
	int sketchModifications = 0;
	// The handler reports other changes through the same signal, so only the type for sketch
	// settings is counted.
	QObject::connect(&handler(), &KorProjectHandler::modified, [&sketchModifications](int type, void *) {
		if (type == KorProjectHandler::ReportSketchSettingsModified)
			++sketchModifications;
	});
	KorConstructionWidget widget(nullptr);

	// Makes the same changes as the accepted run below, so that the result code is the one
	// difference between them.
	m_exec = [gridVisible](QDialog & d) {
		// A cast to a reference throws if another dialog is run, which fails the test.
		PLANO::Sketch2DDialog & sketch = dynamic_cast<PLANO::Sketch2DDialog &>(d);
		PLANO::ConstructionViewSettings s = sketch.settings();
		s.m_viewProperties.m_gridVisible = !gridVisible;
		s.m_sourceStyles[QStringLiteral("Heater")] = PLANO::AreaStyle();
		sketch.setSettings(s);
		return int(QDialog::Rejected);
	};
	widget.on_actionExportSketch_triggered();
	EXPECT_EQ(sketchModifications, 0) << "a cancelled sketch keeps the settings";

	m_exec = [gridVisible](QDialog & d) {
		PLANO::Sketch2DDialog & sketch = dynamic_cast<PLANO::Sketch2DDialog &>(d);
		PLANO::ConstructionViewSettings s = sketch.settings();
		s.m_viewProperties.m_gridVisible = !gridVisible;
		s.m_sourceStyles[QStringLiteral("Heater")] = PLANO::AreaStyle();
		sketch.setSettings(s);
		return int(QDialog::Accepted);
	};
	widget.on_actionExportSketch_triggered();
	// One accepted dialog raises the signal three times.
	EXPECT_EQ(sketchModifications, 3);
	const PLANO::ConstructionViewSettings stored = reports.sketch2D(16, 0);
	EXPECT_EQ(stored.m_viewProperties.m_gridVisible, !gridVisible);
	// The "Heater" style was set in the dialog along with the grid flag, but only the flag arrives
	// in the stored settings.
	EXPECT_TRUE(stored.m_sourceStyles.empty()) << "area styles are not stored";
}


/*! Every export road writing a file the user chose, on a full disk and into a read-only folder:
	an old file larger than one page stays byte for byte, and the road reports the failure. The
	new content is larger than the old one, so that a cut write would show. */
TEST_F(KorConstructionSketchExportTest, EveryExportRoadKeepsTheOldFileWhenItCannotBeWritten) {
	// forty layers, so that even the metafile is larger than the old file
	KORVINA::Project wall = gridProject(std::vector<double>(40, 0.01), { 1.0 });
	wall.m_assignments.m_assignments.clear();
	// The materials alternate because equal neighbours would be joined: this way the 40 columns
	// stay 40 layers.
	for (unsigned int i = 0; i < 40; ++i)
		wall.m_assignments.m_assignments.push_back(assignment(Assignment::AT_Material, i % 2 == 0 ? "Brick" : "Insulation",
			i, 0, i, 0));
	loadProject(wall);
	KorConstructionSketchExportDialog1D dialog(nullptr);
	// The old file exists in the failure runs, so the overwrite question has to be answered with
	// Yes for a write to be tried at all.
	m_answer = true;
	// the sketch export reports through a box: a road succeeds when it shows none
	const auto sketch = [&](QRadioButton * format, const char * dimension) {
		// The format and dimension are copied because they are parameters of the outer function
		// and gone when the road runs. The dialog and the fixture are reached by reference and
		// outlive it.
		return [&, format, dimension](const QString & target) {
			m_boxes.clear();
			// The export adds the suffix itself, so "full/wall.emf" is handed over as "full/wall"
			// and comes back to the same name.
			m_chosenFile = target.left(target.lastIndexOf('.'));
			prepare(dialog, format, dimension);
			dialog.m_pushButtonWriteToFile->click();
			// The overwrite question is recorded in m_boxes too, so success means no error box and
			// not an empty list.
			return m_boxes.filter("Export error").isEmpty();
		};
	};
	std::vector<Panelo::ReportDocumentFrame> frames(1);
	// numbers that do not repeat, so that even the packed OpenDocument file is large
	std::uint32_t seed = 12345;
	for (int i = 0; i < 300; ++i) {
		Panelo::ReportDocumentElement text;
		text.kind = Panelo::ReportDocumentElement::Text;
		QString line = QString("Line %1:").arg(i);
		for (int j = 0; j < 8; ++j) {
			// The unsigned product wraps at 32 bits, which is well defined, and the fixed start
			// value gives the same content in each run.
			seed = seed * 1664525u + 1013904223u;
			line += " " + QString::number(seed, 36);
		}
		text.plainText = line;
		frames.front().elements.push_back(text);
	}
	const auto report = [&frames](const Panelo::ReportDocumentWriter & writer) {
		// The writer is held by reference, so it has to be a named object that lives as long as
		// the road. A temporary passed to report() would be gone before the first call.
		return [&frames, &writer](const QString & target) {
			QString error;
			const bool written = writer.write(frames, target, &error);
			// The result and the error text must agree: a failed write has to give a text, and a
			// successful one must not.
			EXPECT_EQ(written, error.isEmpty()) << error.toStdString();
			return written;
		};
	};
	const Panelo::OdtReportWriter odt;
	const Panelo::HtmlReportWriter html;
	const Panelo::AsciiDocReportWriter adoc;
	KorReportSettings sketches;
	// One entry would be too little: 120 of them bring the settings file above the size of the old
	// one.
	for (int i = 0; i < 120; ++i)
		sketches.m_sketchSettings2D[KorReportSettings::SketchKey(16, i)] = PLANO::ConstructionViewSettings();

	// the 3D preview's picture export with a picture as its view gives it (noise: a large PNG),
	// through the file chooser and the box of the preview
	KorPreview3DDialog preview(nullptr);
	QImage picture(320, 240, QImage::Format_RGB32);
	for (int y = 0; y < picture.height(); ++y)
		for (int x = 0; x < picture.width(); ++x) {
			seed = seed * 1664525u + 1013904223u;
			// Shifting by 8 drops the lowest byte, because the low bits of such a generator repeat
			// after few steps and would make the picture easy to compress.
			picture.setPixel(x, y, seed >> 8);
		}
	const auto previewPicture = [&](const QString & target) {
		m_boxes.clear();
		Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
		// The chooser from SetUp expects the caption and filter of the sketch export, so it is
		// swapped for this one call and put back afterwards.
		const auto chooser = h.getSaveFileName;
		h.getSaveFileName = [&target](QWidget *, const QString &, const QString &, const QString &, QFileDialog::Options) {
			return target;
		};
		preview.exportPicture(picture);
		h.getSaveFileName = chooser;
		return m_boxes.filter("Image export").isEmpty();
	};
	// the graphical solver's chart, with a curve of many points, through its own dialogs
	std::vector<double> times, values;
	// Many points with changing values give a picture that does not compress to almost nothing.
	for (int i = 0; i < 2000; ++i) {
		seed = seed * 1664525u + 1013904223u;
		times.push_back(i);
		values.push_back(static_cast<double>(seed % 1000));
	}
	QVEXChartWidget chart;
	QVEXDefaultChartSeries * curve = new QVEXDefaultChartSeries(&chart);
	curve->setData(static_cast<int>(times.size()), times.data(), values.data());
	chart.addSeries(curve);
	chart.resize(800, 600);
	const auto chartImage = [&chart](const QString & target) {
		QStringList warnings;
		QVEXChartDialogs::Hooks & h = QVEXChartDialogs::hooks();
		h.getSaveFileName = [&target](QWidget *, const QString &, const QString &, const QString &) { return target; };
		h.warning = [&warnings](QWidget *, const QString & title, const QString & text) { warnings << title + "|" + text; };
		chart.exportChartAsPicture();
		// Both hooks refer to locals of this function, so they must be taken out before it
		// returns.
		QVEXChartDialogs::restoreDefaults();
		return warnings.isEmpty();
	};

	// Brings the different exports into one form: take a target path, try to write, return whether
	// the export claims success. The name supplies the suffix that the sketch roads rely on.
	const struct {
		const char *							name;
		std::function<bool(const QString &)>	write;
	} roads[] = {
		{ "sketch.rps", [&sketches](const QString & target) { return sketches.writeSketch2D(target); } },
		{ "wall.emf", sketch(dialog.m_radioButtonEMF, "300") },
		{ "wall.svg", sketch(dialog.m_radioButtonSVG, "300") },
		{ "wall.pdf", sketch(dialog.m_radioButtonPDF, "300") },
		{ "wall.png", sketch(dialog.m_radioButtonPNG, "1200") },
		{ "report.odt", report(odt) },
		{ "report.html", report(html) },
		{ "report.adoc", report(adoc) },
		{ "preview3d.png", previewPicture },
		{ "chart.png", chartImage },
	};
	// 4500 bytes is a little more than a page of 4096, so a loss in the second page shows as well.
	const std::string old(4500, 'o');
	for (const auto & road : roads) {
		SCOPED_TRACE(road.name);
		// the complete new file, written once where nothing stands in the way
		const QString fresh = QString::fromStdString(m_dir.path(std::string("fresh/") + road.name));
		std::filesystem::create_directories(m_dir.path("fresh"));
		// Shows that the road works when nothing is in the way; without this the failures below
		// could have another cause.
		ASSERT_TRUE(road.write(fresh));
		const qint64 complete = QFileInfo(fresh).size();
		// Needed for the largest limit below, which has to lie between the old size and the
		// complete one.
		ASSERT_GT(complete, static_cast<qint64>(old.size()));
		if (std::string(road.name) == "wall.emf") {
			// Content smaller than the write buffer may reach the disk only at the last flush.
			// This road therefore checks that an error at that late point is reported too.
			EXPECT_LT(complete, 16 * 1024) << "the metafile stays within the size a failed last flush hides";
		}

		// a disk full at once, after the first kilobyte, and halfway beyond the old file's size
		for (const rlim_t limit : { rlim_t(64), rlim_t(1000), static_cast<rlim_t>(old.size() + (complete - old.size()) / 2) }) {
			// The old file is written anew for each limit, before the limit applies. For a
			// complete size of 10500 bytes the third limit is 4500 + 6000 / 2 = 7500, where a
			// write fails only after it has passed the length of the old file.
			const std::string full = m_dir.write(std::string("full/") + road.name, old);
			{
				// The inner block ends the limit before the file is read back and the next old
				// file is written.
				KorvinaTest::FullDisk disk(limit);
				EXPECT_FALSE(road.write(QString::fromStdString(full))) << "full disk at " << limit << " bytes reported as success";
			}
			EXPECT_EQ(contents(full), QByteArray::fromStdString(old)) << "full disk at " << limit << " bytes";
		}

		const std::string locked = m_dir.write(std::string("locked/") + road.name, old);
		{
			KorvinaTest::ReadOnlyFolder folder(m_dir.path("locked"));
			// The lock may not take effect, for instance for root, whom folder permissions do not
			// stop. The road is then not run, and the check below finds the old file as it was
			// written.
			if (folder.holds()) {
				EXPECT_FALSE(road.write(QString::fromStdString(locked))) << "read-only folder reported as success";
			}
		}
		EXPECT_EQ(contents(locked), QByteArray::fromStdString(old)) << "read-only folder";
		std::filesystem::remove_all(m_dir.path("full"));
		std::filesystem::remove_all(m_dir.path("locked"));
	}
}
