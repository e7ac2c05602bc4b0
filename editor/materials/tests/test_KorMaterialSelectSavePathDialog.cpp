/*
 * Tests the dialog that asks where to save a material, by way of the reference text it builds from
 * a location and a name. run() replaces the modal loop with a lambda that switches options and
 * fills fields while select() is running. Most checks read referenceText(), both inside the lambda
 * and after select() has returned, as the dialog object outlives the call. A project is loaded
 * where the project locations are needed; without one, the dialog falls back to the user database.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <Panelo/Dialogs.h>

#include <KorvinaTest/ScratchDir.h>

#include "EditorTestPaths.h"
#include "KorMaterialSelectSavePathDialog.h"
#include "KorProjectHandler.h"

namespace fs = std::filesystem;

namespace {

/*! Runs select() with a stand-in for the modal loop that lets the test act on the open dialog. */
class KorMaterialSelectSavePathDialogTest : public ::testing::Test {
protected:
	void TearDown() override {
		Panelo::Dialogs::restoreDefaults();
	}

	void loadProject() {
		const fs::path project = fs::path(m_dir.path("p")) / "Wall1D.k6p";
		fs::create_directories(project.parent_path());
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", project);
		m_handler.loadProject(nullptr, QString::fromStdString(project.string()), true);
		ASSERT_TRUE(m_handler.isValid());
		m_projectDir = QString::fromStdString(project.parent_path().string());
	}

	/*! select() with the action run on the open dialog; the result of select(). */
	bool run(int location, const QString & name, const std::function<int(KorMaterialSelectSavePathDialog &)> & action) {
		// The lambda refers to the action of this call, so the hook is set anew for each select().
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) { return action(static_cast<KorMaterialSelectSavePathDialog &>(d)); };
		return m_dialog.select(location, name);
	}

	// Locations by number: 0 is the project folder, 1 its materials folder, 2 the user database
	// and 3 a free absolute path.
	static QRadioButton * option(KorMaterialSelectSavePathDialog & d, int i) {
		return d.findChild<QRadioButton *>(QString("radioButtonLoc%1").arg(i));
	}
	static bool okEnabled(KorMaterialSelectSavePathDialog & d) {
		return d.findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Ok)->isEnabled();
	}

	KorvinaTest::ScratchDir				m_dir;
	KorProjectHandler					m_handler;
	QString								m_projectDir;
	KorMaterialSelectSavePathDialog		m_dialog{ nullptr };
};

} // namespace


TEST_F(KorMaterialSelectSavePathDialogTest, ReferenceFollowsTheLocationAndName) {
	loadProject();
	QStringList seen;
	const bool accepted = run(0, "x.m6", [&](KorMaterialSelectSavePathDialog & d) {
		seen << d.referenceText();
		option(d, 1)->setChecked(true);
		seen << d.referenceText();
		option(d, 2)->setChecked(true);
		seen << d.referenceText();
		// a name gets the extension in the reference only; capitals are no extension
		d.findChild<QLineEdit *>("lineEditFilename")->setText("X.M6");
		seen << d.referenceText();
		EXPECT_EQ(d.findChild<QLineEdit *>("lineEditFilename")->text(), "X.M6");
		option(d, 3)->setChecked(true);
		seen << d.referenceText();
		EXPECT_FALSE(d.findChild<QLineEdit *>("lineEditFilename")->isVisibleTo(&d));
		option(d, 0)->setChecked(true);
		return int(QDialog::Accepted);
	});
	EXPECT_TRUE(accepted);
	// The last entry comes from the path field. It still holds the location and name that select()
	// started with, not the X.M6 typed since.
	EXPECT_EQ(seen, QStringList({ "${Project Directory}/x.m6", "${Project Directory}/materials/x.m6",
								  "${User Material Database}/x.m6", "${User Material Database}/X.M6.m6",
								  m_projectDir + "/x.m6" }));
	// Back at location 0 the typed name counts again, and "X.M6" gets the suffix because only
	// small letters are taken for it.
	EXPECT_EQ(m_dialog.referenceText(), "${Project Directory}/X.M6.m6");
}


TEST_F(KorMaterialSelectSavePathDialogTest, WithoutProjectTheUserDatabaseIsProposed) {
	for (int location : { 0, 1 }) {
		SCOPED_TRACE(location);
		run(location, "brick", [](KorMaterialSelectSavePathDialog & d) {
			EXPECT_FALSE(option(d, 0)->isEnabled());
			EXPECT_FALSE(option(d, 1)->isEnabled());
			EXPECT_TRUE(option(d, 2)->isChecked());
			return int(QDialog::Rejected);
		});
		// Both project locations fall back to location 2, and the name passed without a suffix
		// gets one.
		EXPECT_EQ(m_dialog.referenceText(), "${User Material Database}/brick.m6");
	}
}


TEST_F(KorMaterialSelectSavePathDialogTest, OkNeedsANameOrAPath) {
	loadProject();
	const bool accepted = run(1, "", [](KorMaterialSelectSavePathDialog & d) {
		// The reference is not empty even without a name, so its text alone cannot decide whether
		// OK is enabled.
		EXPECT_EQ(d.referenceText(), "${Project Directory}/materials/.m6");
		EXPECT_FALSE(okEnabled(d));
		d.findChild<QLineEdit *>("lineEditFilename")->setText("a");
		EXPECT_TRUE(okEnabled(d));
		option(d, 3)->setChecked(true);
		QLineEdit * path = d.findChild<QWidget *>("lineEditFilepath")->findChild<QLineEdit *>();
		path->setText("  ");
		EXPECT_FALSE(okEnabled(d));
		path->setText(" /tmp/m/a.txt ");
		// setText() does not emit this signal; it stands for the user leaving the field.
		emit path->editingFinished();
		EXPECT_TRUE(okEnabled(d));
		return int(QDialog::Rejected);
	});
	EXPECT_FALSE(accepted);
	// an absolute path is taken as typed, trimmed, without an extension added
	EXPECT_EQ(m_dialog.referenceText(), "/tmp/m/a.txt");
}
