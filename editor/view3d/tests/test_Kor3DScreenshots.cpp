// The 3D preview with a real OpenGL context: on a virtual X server with Mesa's software renderer.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QMessageBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>
#include <KorvinaTest/WriteFailures.h>

#include "EditorTestPaths.h"
#include "KorPreview3DDialog.h"
#include "KorPreview3DOptionsDialog.h"
#include "KorSettings.h"
#include "Kor3DSceneView.h"
#include "View3dTestProjects.h"
#include "X3D_KorvinaGeometrie.h"

namespace {

// Filled by recordMessage. Qt takes the message handler as a plain function pointer that cannot
// carry a fixture pointer, so the list is global; SetUp empties it, and a test sees only what its
// own dialog logged.
QStringList g_debugMessages;

// Nothing is passed on to the previous handler, so while this one is installed the texts end up in
// the list and not on the console. Severity is dropped: checks can go by the text alone.
void recordMessage(QtMsgType, const QMessageLogContext &, const QString & text) {
	g_debugMessages << text;
}

/*! Records every eventual key event a widget receives. */
class KeyRecorder : public QObject {
public:
	bool eventFilter(QObject *, QEvent * event) override {
		// Press and release both count, so a complete key stroke adds 2. The tests therefore
		// compare the count before they send the release.
		if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
			++m_keys;
		// False lets the event go on to the widget, so counting does not change the behaviour
		// under test.
		return false;
	}
	int m_keys = 0;
};

// Each test gets a shown dialog that has already drawn a frame. SetUp converts m_project to X3D
// geometry and hands both to the dialog; the tests then drive its widgets and call waitForFrame()
// where a change has to reach the picture.
class Kor3DScreenshots : public ::testing::Test {
protected:
	Kor3DScreenshots() : m_settings("KorvinaTest", "EditorView3dScreenshots") {}

	void SetUp() override {
		// The skip leaves SetUp before anything is created, but googletest still runs TearDown,
		// which then finds a null dialog and m_handlerInstalled false.
		if (QGuiApplication::platformName() != "xcb")
			GTEST_SKIP() << "the OpenGL view is tested on a virtual X server only";
		g_debugMessages.clear();
		// Installed before the dialog exists, so that messages logged while the OpenGL view starts
		// up are caught too.
		m_previousHandler = qInstallMessageHandler(recordMessage);
		m_handlerInstalled = true;
		m_project = View3dTest::allKindsProject();
		X3D_KorvinaGeometrie geometry;
		geometry.convertK6pToX3D(m_project);
		m_dialog.reset(new KorPreview3DDialog(nullptr));
		// The dialog receives the address of m_project, not a copy. The member is declared before
		// m_dialog, and TearDown destroys the dialog first, so the pointer stays valid for the
		// dialog's whole life.
		m_dialog->setProject(&m_project);
		m_dialog->setGeometry(geometry);
		m_dialog->resize(1200, 760);
		m_dialog->show();
		ASSERT_TRUE(QTest::qWaitForWindowExposed(m_dialog.get()));
		ASSERT_TRUE(waitForFrame());
	}

	void TearDown() override {
		// The dialog goes while recordMessage is still installed, so messages from its destruction
		// land in the list as well.
		m_dialog.reset();
		if (m_handlerInstalled)
			qInstallMessageHandler(m_previousHandler);
	}

	/*! Runs the event loop until the 3D view has drawn a frame. */
	bool waitForFrame() {
		// requestUpdate() only schedules a repaint, so the swap happens inside wait(), which runs
		// the event loop. The result is false if no frame is swapped within 10 seconds.
		QSignalSpy frames(m_dialog->sceneView(), &QOpenGLWindow::frameSwapped);
		m_dialog->sceneView()->requestUpdate();
		return frames.wait(10000);
	}

	template <typename W>
	W * child(const char * name) {
		// The lookup needs both the class and the object name to match, so renaming a widget in
		// the form breaks the tests here, with the name in the message. The failure is not fatal
		// and the null pointer is still returned.
		W * w = m_dialog->findChild<W *>(name);
		EXPECT_NE(w, nullptr) << name;
		return w;
	}

	KorSettings								m_settings;
	KORVINA::Project						m_project;
	std::unique_ptr<KorPreview3DDialog>		m_dialog;
	QtMessageHandler						m_previousHandler = nullptr;
	// Tells a skipped SetUp from a completed installation; the pointer alone cannot, because null
	// is also a valid argument that restores Qt's default handler.
	bool									m_handlerInstalled = false;
};

} // namespace


TEST_F(Kor3DScreenshots, ConstructionWithConditionsAndAnOutput) {
	// SetUp has drawn one frame by now, so whatever was logged up to that point is in the list.
	for (const QString & m : g_debugMessages) {
		EXPECT_FALSE(m.contains("shader errors")) << m.toStdString();
		EXPECT_FALSE(m.contains("Shader linker errors")) << m.toStdString();
	}
	for (const char * table : { "tableWidgetInitialConditions", "tableWidgetFieldConditions", "tableWidgetContactConditions" })
		child<QTableWidget>(table)->item(0, 0)->setCheckState(Qt::Checked);
	// An output is drawn only while the second tab is current, so selecting the row alone would
	// leave the overlay out of the picture.
	child<QTabWidget>("tabWidgetSidePanel")->setCurrentIndex(1);
	child<QListWidget>("listWidgetOutputElements")->setCurrentRow(0);
	ASSERT_TRUE(waitForFrame());

	const QImage picture = m_dialog->captureImage();
	ASSERT_FALSE(picture.isNull());
	QDir().mkpath(KORVINA_SCREENSHOT_DIR);
	EXPECT_TRUE(picture.save(QString(KORVINA_SCREENSHOT_DIR) + "/preview3d_view.png"));
	EXPECT_TRUE(m_dialog->grab().save(QString(KORVINA_SCREENSHOT_DIR) + "/preview3d_dialog.png"));

	// the construction sits in the middle of the picture, in colours other than the background
	const QColor background(26, 38, 77);
	const QColor centre = picture.pixelColor(picture.width() / 2, picture.height() / 2);
	// QColor::rgb() reports an opaque alpha, so only red, green and blue are compared.
	EXPECT_NE(centre.rgb(), background.rgb());
	// the framing keeps a radius of at least 1 m, so the 0.2 m cube covers a small square
	int differing = 0;
	// Every fourth pixel in both directions is sampled, one in 16. The limit of 100 samples thus
	// corresponds to about 1600 pixels, a square of 40 by 40.
	for (int y = 0; y < picture.height(); y += 4)
		for (int x = 0; x < picture.width(); x += 4)
			differing += picture.pixelColor(x, y).rgb() != background.rgb();
	EXPECT_GT(differing, 100) << "blank picture";

	// Scanned again because the condition and output layers have been drawn only since the first
	// check.
	for (const QString & m : g_debugMessages)
		EXPECT_FALSE(m.contains("errors")) << m.toStdString();
}


TEST_F(Kor3DScreenshots, MovementKeysGoToTheViewWhereverTheFocusIs) {
	QTableWidget * table = child<QTableWidget>("tableWidgetLegend");
	KeyRecorder recorder;
	// An object's event filter runs before the object itself, so a count of 0 means that the key
	// was taken even earlier and never got to the table.
	table->installEventFilter(&recorder);
	table->setFocus();
	Kor3DSceneView * view = m_dialog->sceneView();
	const float before = view->cameraDistance();

	QTest::keyPress(table, Qt::Key_W);
	EXPECT_TRUE(view->inputHandler().isKeyHeld(Qt::Key_W));
	// The key is held across a drawn frame and released afterwards; the smaller camera distance
	// then shows that W brought the camera closer.
	ASSERT_TRUE(waitForFrame());
	QTest::keyRelease(table, Qt::Key_W);
	EXPECT_LT(view->cameraDistance(), before);
	EXPECT_EQ(recorder.m_keys, 0);

	// other keys stay with the table
	QTest::keyPress(table, Qt::Key_Down);
	EXPECT_EQ(recorder.m_keys, 1);
	table->removeEventFilter(&recorder);
}


TEST_F(Kor3DScreenshots, PictureExportAndCopy) {
	KorvinaTest::ScratchDir dir;
	// The save hook reads this by reference, so assigning it before exportImage() chooses the
	// file. An empty string acts as a cancelled dialog.
	QString answer;
	struct Box { QString title, text; };
	std::vector<Box> boxes;
	Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString & caption, const QString & start,
		const QString & filter, QFileDialog::Options)
	{
		EXPECT_EQ(caption, QString("Export preview image"));
		EXPECT_EQ(start, QString("preview.png"));
		EXPECT_EQ(filter, QString("PNG image (*.png)"));
		return answer;
	};
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		boxes.push_back({ title, text });
	};

	struct Case { QString answer, written; };
	const QString d = QString::fromStdString(dir.str());
	// A name without a suffix gets ".png", while an existing suffix is kept.
	const Case cases[] = {
		{ d + "/shot", d + "/shot.png" },
		{ d + "/shot.jpeg", d + "/shot.jpeg" },		// the name as given, the content PNG
	};
	for (const Case & c : cases) {
		answer = c.answer;
		m_dialog->exportImage();
		QFile file(c.written);
		ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.written.toStdString();
		// The eight bytes are the PNG signature, which shows that the suffix ".jpeg" does not
		// select the format.
		EXPECT_EQ(file.read(8), QByteArray("\x89PNG\r\n\x1a\n", 8));
	}
	EXPECT_TRUE(boxes.empty());

	// the file dialog asked about "shot", not about the "shot.png" it becomes: No keeps that file
	for (const QMessageBox::StandardButton reply : { QMessageBox::No, QMessageBox::Yes }) {
		{
			// The inner block closes the file, so "mine" is on disk before the export looks at it.
			QFile mine(d + "/shot.png");
			ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
			mine.write("mine");
		}
		QStringList asked;
		Panelo::Dialogs::hooks().questionWithButtons = [&](QWidget *, const QString & title, const QString & text,
			QMessageBox::StandardButtons, QMessageBox::StandardButton)
		{
			asked << title + "|" + text;
			return reply;
		};
		answer = d + "/shot";
		m_dialog->exportImage();
		EXPECT_EQ(asked, QStringList() << "Export preview image|The file '" + QDir::toNativeSeparators(d + "/shot.png")
			+ "' exists already. Replace it?");
		QFile file(d + "/shot.png");
		ASSERT_TRUE(file.open(QIODevice::ReadOnly));
		// Compares two truth values: after No the file must still read "mine", after Yes it must
		// not.
		EXPECT_EQ(reply == QMessageBox::No, file.readAll() == "mine");
	}
	EXPECT_TRUE(boxes.empty());

	answer = d + "/missing/folder/shot.png";
	m_dialog->exportImage();
	// The box list is never emptied in this test, so the size of 1 here and in the later checks
	// also proves that cancelling and copying report no error.
	ASSERT_EQ(boxes.size(), 1u);
	EXPECT_EQ(boxes[0].title, QString("Image export"));
	EXPECT_EQ(boxes[0].text, QString("Could not save preview image."));

	answer.clear();		// cancelled: nothing happens
	m_dialog->exportImage();
	EXPECT_EQ(boxes.size(), 1u);

	m_dialog->copyImage();
	EXPECT_FALSE(QGuiApplication::clipboard()->image().isNull());
	EXPECT_EQ(boxes.size(), 1u);
}


TEST_F(Kor3DScreenshots, PictureExportKeepsTheOldFileWhenItCannotBeWritten) {
	KorvinaTest::ScratchDir dir;
	QString answer;
	QStringList boxes;
	Panelo::Dialogs::hooks().getSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
		QFileDialog::Options) { return answer; };
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		boxes << title + "|" + text;
	};
	const QByteArray old(3000, 'o');
	// A file that cannot be opened gives an empty array, which differs from the 3000 old bytes, so
	// a lost file fails the comparison too.
	const auto contents = [](const QString & file) {
		QFile f(file);
		return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
	};
	const auto writeOld = [&](const QString & file) {
		QDir().mkpath(QFileInfo(file).absolutePath());
		QFile f(file);
		ASSERT_TRUE(f.open(QIODevice::WriteOnly));
		f.write(old);
	};
	// An unhindered export first, to show that the picture needs more room than the old file
	// takes.
	answer = QString::fromStdString(dir.path("complete.png"));
	m_dialog->exportImage();
	ASSERT_TRUE(boxes.isEmpty());
	ASSERT_GT(QFileInfo(answer).size(), old.size()) << "the picture is larger than the old file";

	// The limits are 64, 1000 and 3100: two below the 3000 bytes of the old file and one just
	// above. An export that overwrote the file in place would lose the old content.
	for (const rlim_t limit : { rlim_t(64), rlim_t(1000), rlim_t(old.size() + 100) }) {
		SCOPED_TRACE(limit);
		boxes.clear();
		answer = QString::fromStdString(dir.path("full/preview.png"));
		writeOld(answer);
		{
			// The limit ends with this block, so the old file is written before it and read back
			// after it.
			KorvinaTest::FullDisk disk(limit);
			m_dialog->exportImage();
		}
		EXPECT_EQ(contents(answer), old);
		EXPECT_EQ(boxes, QStringList("Image export|Could not save preview image."));
	}

	boxes.clear();
	answer = QString::fromStdString(dir.path("locked/preview.png"));
	writeOld(answer);
	{
		KorvinaTest::ReadOnlyFolder folder(dir.path("locked"));
		// If the protection does not hold, the export is not tried, and the comparison after the
		// block sees an untouched file.
		if (folder.holds()) {
			m_dialog->exportImage();
			EXPECT_EQ(boxes, QStringList("Image export|Could not save preview image."));
		}
	}
	EXPECT_EQ(contents(answer), old);
	EXPECT_EQ(QDir(QString::fromStdString(dir.path("full"))).entryList(QDir::Files).size(), 1) << "no temporary file stays";
}


TEST_F(Kor3DScreenshots, ClickOnTheSelectedOutputRemovesIt) {
	child<QTabWidget>("tabWidgetSidePanel")->setCurrentIndex(1);
	QListWidget * sides = child<QListWidget>("listWidgetOutputSides");
	ASSERT_EQ(sides->count(), 1);
	// visualItemRect() is in viewport coordinates, which is why the clicks go to the viewport and
	// not to the list.
	const QPoint itemCentre = sides->visualItemRect(sides->item(0)).center();
	QTest::mouseClick(sides->viewport(), Qt::LeftButton, Qt::NoModifier, itemCentre);
	ASSERT_EQ(sides->currentRow(), 0);
	EXPECT_FALSE(m_dialog->sceneView()->layer(Kor3DSceneView::L_OutputSides).isEmpty());
	QTest::mouseClick(sides->viewport(), Qt::LeftButton, Qt::NoModifier, itemCentre);
	EXPECT_EQ(sides->currentItem(), nullptr);
	EXPECT_TRUE(m_dialog->sceneView()->layer(Kor3DSceneView::L_OutputSides).isEmpty());
}


TEST_F(Kor3DScreenshots, KeysTypedIntoOtherWindowsArriveThereUnchanged) {
	EXPECT_TRUE(Kor3DSceneView::openGLAvailable());
	// a dialog of the main window (here of a stand-in) opened beside the preview, as the file and
	// colour dialogs are
	QWidget mainWindow;
	QDialog other(&mainWindow);
	QVBoxLayout * layout = new QVBoxLayout(&other);
	QLineEdit * edit = new QLineEdit(&other);
	QPushButton * button = new QPushButton("OK", &other);
	layout->addWidget(edit);
	layout->addWidget(button);
	other.show();
	ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
	Kor3DSceneView * view = m_dialog->sceneView();

	// The texts are full of w, a, s, d, q and e in both cases; a letter taken by the view would
	// leave a gap.
	for (const QString & typed : { QString("shadows_west"), QString("#a0d0e0"), QString("Wall"), QString("QE sad") }) {
		edit->clear();
		edit->setFocus();
		QTest::keyClicks(edit, typed);
		EXPECT_EQ(edit->text(), typed);
	}
	// a movement key on a control of the other window stays there as well
	KeyRecorder recorder;
	button->installEventFilter(&recorder);
	QTest::keyPress(button, Qt::Key_W);
	EXPECT_EQ(recorder.m_keys, 1);
	EXPECT_FALSE(view->inputHandler().isKeyHeld(Qt::Key_W));
	QTest::keyRelease(button, Qt::Key_W);
	button->removeEventFilter(&recorder);

	// and the options dialog, a window of the preview's own, keeps its keys
	KorPreview3DOptionsDialog options(m_dialog.get());
	options.show();
	ASSERT_TRUE(QTest::qWaitForWindowExposed(&options));
	QAbstractSpinBox * zoom = options.findChild<QAbstractSpinBox *>();
	ASSERT_NE(zoom, nullptr);
	KeyRecorder optionsRecorder;
	options.installEventFilter(&optionsRecorder);
	zoom->installEventFilter(&optionsRecorder);
	QTest::keyPress(zoom, Qt::Key_S);
	// A key press that the spin box ignores travels on to its parent, so with the recorder on both
	// objects one press may count more than once.
	EXPECT_GE(optionsRecorder.m_keys, 1);
	EXPECT_FALSE(view->inputHandler().isKeyHeld(Qt::Key_S));
	QTest::keyRelease(zoom, Qt::Key_S);
}
