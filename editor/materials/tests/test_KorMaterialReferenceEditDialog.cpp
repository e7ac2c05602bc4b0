/*
 * Drives the material reference dialog through its modal edit() call without a user. run() puts a
 * lambda in place of the modal loop; it acts on the open dialog's widgets and returns the result
 * code that edit() sees. Questions and error boxes are answered by hooks and collected in m_boxes,
 * so a test can compare their text, number and order. Projects and material files are real files
 * in a scratch folder, which lets the tests check references, imports and conversions against the
 * disk. The hooks are global and are set up and put back around each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>

#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTableWidget>

#include <KORVINA/MaterialReference.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <PORA/Material.h>

#include <KorvinaTest/ScratchDir.h>

#include "core/tests/FileSizeLimit.h"
#include "EditorTestPaths.h"
#include "KorMaterialReferenceEditDialog.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace fs = std::filesystem;

namespace {

// These names belong to the tests, so the clear() calls in SetUp and TearDown leave settings
// stored under other names alone.
const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMaterialReference";

/*! A saved project in p/, a built-in database in db/, a user database in db_user/, material
	files written with the material writer, and the dialog with recorded boxes. */
class KorMaterialReferenceEditDialogTest : public ::testing::Test {
protected:
	void SetUp() override {
		QSettings(ORGANIZATION, APPLICATION).clear();
		m_settings = std::make_unique<KorSettings>(ORGANIZATION, APPLICATION);
		m_settings->m_directories[KorSettings::MaterialDatabase] = dir("db");
		m_settings->m_directories[KorSettings::UserMaterialDatabase] = dir("db_user");
		Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
		// An error is recorded as "title|text" and a question with a leading "?", so one list
		// shows both kinds in the order they came up.
		h.critical = [this](QWidget *, const QString & title, const QString & text) { m_boxes << title + "|" + text; };
		h.question = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes << "?" + title + "|" + text;
			// Read when the question is asked, not when the hook is set, so a test can change
			// m_answer between two runs.
			return m_answer;
		};
		// The dialog is created after the settings and the hooks and destroyed before them in
		// TearDown, so both are in place for its whole life.
		m_dialog = std::make_unique<KorMaterialReferenceEditDialog>(nullptr);
	}
	void TearDown() override {
		m_dialog.reset();
		// The hooks hold a pointer to this fixture and would dangle in the next test if they
		// stayed set.
		Panelo::Dialogs::restoreDefaults();
		m_settings.reset();
		QSettings(ORGANIZATION, APPLICATION).clear();
	}

	// Creates the folder as a side effect, so using it merely to build a path also makes the
	// folder exist.
	QString dir(const char * sub) {
		const std::string d = m_dir.path(sub);
		fs::create_directories(d);
		return QString::fromStdString(d);
	}
	/*! The example project saved in p/ and loaded. */
	void loadProject() {
		// copy_file throws when the target exists, so this works once per scratch folder; a test
		// that loads again has to remove p/ first.
		const fs::path file = fs::path(dir("p").toStdString()) / "Wall1D.k6p";
		fs::copy_file(fs::path(KORVINA_SOURCE_DIR) / "examples/Wall1D/Wall1D.k6p", file);
		m_handler.loadProject(nullptr, QString::fromStdString(file.string()), true);
		// A failed ASSERT leaves this helper only; the calling test goes on after it.
		ASSERT_TRUE(m_handler.isValid());
	}
	/*! A material file with density and conductivity. */
	QString writeMaterial(const QString & path, double rho) {
		PORA::Material m;
		m.m_identification.m_name.setString("Brick", "en");
		// The density is the one value that differs between the files written here, so a test can
		// tell from the table or the bytes which file it has.
		m.m_paraStorage[PORA::Material::MP_RHO].set("RHO", rho);
		m.m_paraTransport[PORA::Material::MP_LAMBDA].set("LAMBDA", 0.6);
		// The path may lie in a subfolder such as p/materials that no dir() call has made yet.
		fs::create_directories(fs::path(path.toStdString()).parent_path());
		m.write(ZEK::Path(path.toStdString()));
		return path;
	}
	/*! edit() with the action run on the open dialog. */
	bool run(KORVINA::MaterialReference & ref, int index, const std::function<int(KorMaterialReferenceEditDialog &)> & action) {
		// The name input of an import is a nested dialog and comes through this same hook, so the
		// type decides who handles it. Without an m_onInput handler the input counts as cancelled.
		// Another dialog is taken for the edit dialog unchecked. The lambda refers to the action
		// of this call, which is why it is set anew for every run.
		Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
			if (auto * input = dynamic_cast<QInputDialog *>(&d))
				return m_onInput ? m_onInput(*input) : int(QDialog::Rejected);
			return action(static_cast<KorMaterialReferenceEditDialog &>(d));
		};
		return m_dialog->edit(ref, index);
	}
	template <typename T> static T * child(QDialog & d, const char * name) { return d.findChild<T *>(name); }
	static QString reference(QDialog & d) { return child<QLabel>(d, "labelFileNameReference")->text(); }
	static void setFile(QDialog & d, const QString & file) {
		// matFilePath is a composite widget; the text sits in the line edit inside it. setText()
		// does not emit editingFinished(), so the signal is sent by hand, as when a user leaves
		// the field.
		QLineEdit * edit = child<QWidget>(d, "matFilePath")->findChild<QLineEdit *>();
		edit->setText(file);
		emit edit->editingFinished();
	}
	/*! OK pressed: accept() with its checks; the dialog's result. */
	static int pressOk(KorMaterialReferenceEditDialog & d) {
		// When a check in accept() refuses, the result stays as it was. Without this reset, an
		// Accepted from an earlier press would pass for a new one.
		d.setResult(QDialog::Rejected);		// as a new modal run starts
		d.accept();
		return d.result();
	}

	// Declared first and so destroyed last, after the members that work with files in it.
	KorvinaTest::ScratchDir									m_dir;
	std::unique_ptr<KorSettings>							m_settings;
	// Holds no project until loadProject() is called; the test of the never saved project depends
	// on that.
	KorProjectHandler										m_handler;
	std::unique_ptr<KorMaterialReferenceEditDialog>			m_dialog;
	QStringList												m_boxes;
	// The reply to every question box: true is Yes, false is No.
	bool													m_answer = true;
	std::function<int(QInputDialog &)>						m_onInput;
};

KORVINA::MaterialReference ref(const char * name, const QString & path) {
	KORVINA::MaterialReference r;
	r.m_displayName = name;
	r.m_filename = ZEK::Path(path.toStdString());
	return r;
}

} // namespace


// Confirming without a change must give back the stored text; choosing another radio button builds
// the reference anew from the file and the chosen folder.
TEST_F(KorMaterialReferenceEditDialogTest, StoredTextStaysUntilAnOptionChanges) {
	loadProject();
	writeMaterial(dir("db_user") + "/brick_20001.m6", 1800);
	KORVINA::MaterialReference r = ref("Brick [1]", "${User Material Database}/brick_20001.m6");
	const bool accepted = run(r, -1, [&](KorMaterialReferenceEditDialog & d) {
		EXPECT_TRUE(child<QRadioButton>(d, "radioButtonRelativeFilePathUserMaterials")->isChecked());
		EXPECT_EQ(reference(d), "${User Material Database}/brick_20001.m6");
		// The expected text comes from QLocale as well, so the comparison holds whatever decimal
		// and group signs the running locale has.
		EXPECT_EQ(child<QTableWidget>(d, "tableWidgetBasePara")->item(0, 1)->text(), QLocale().toString(1800.0, 'f', 1));
		EXPECT_EQ(child<QTableWidget>(d, "tableWidgetBasePara")->item(3, 1)->text(), "-");	// no µ
		return pressOk(d);
	});
	EXPECT_TRUE(accepted);
	EXPECT_EQ(r.m_filename.str(), "${User Material Database}/brick_20001.m6");

	// an absolute path outside the project folder becomes relative with ".." steps
	const QString outside = writeMaterial(dir("elsewhere") + "/x.m6", 1000);
	KORVINA::MaterialReference a = ref("X", outside);
	run(a, -1, [&](KorMaterialReferenceEditDialog & d) {
		EXPECT_TRUE(child<QRadioButton>(d, "radioButtonAbsoluteFilePath")->isChecked());
		child<QRadioButton>(d, "radioButtonRelativeFilePathProjectDir")->setChecked(true);
		// elsewhere/ lies beside p/, so a single step up from the project folder reaches it.
		EXPECT_EQ(reference(d), "${Project Directory}/../elsewhere/x.m6");
		return pressOk(d);
	});
	EXPECT_EQ(a.m_filename.str(), "${Project Directory}/../elsewhere/x.m6");
}


// A line edit emits editingFinished() also when it loses the focus unchanged. The dialog must not
// take that for a new file and build another reference to it, which could drop a placeholder the
// project has defined itself.
TEST_F(KorMaterialReferenceEditDialogTest, LeavingTheFileFieldWithoutTypingKeepsTheReference) {
	loadProject();
	m_handler.project().m_placeholders["Own Stuff"] = ZEK::Path(dir("own").toStdString());
	writeMaterial(dir("own") + "/brick_7.m6", 1800);
	writeMaterial(dir("db_user") + "/brick_20001.m6", 1800);
	for (const char * stored : { "${Own Stuff}/brick_7.m6", "${User Material Database}/brick_20001.m6" }) {
		SCOPED_TRACE(stored);
		KORVINA::MaterialReference r = ref("Brick [1]", stored);
		EXPECT_TRUE(run(r, -1, [&](KorMaterialReferenceEditDialog & d) {
			QLineEdit * edit = child<QWidget>(d, "matFilePath")->findChild<QLineEdit *>();
			emit edit->editingFinished();		// clicked into and left
			EXPECT_EQ(reference(d), stored);
			return pressOk(d);
		}));
		EXPECT_EQ(r.m_filename.str(), stored);
	}
}


TEST_F(KorMaterialReferenceEditDialogTest, DatabaseReferenceIsRelativeToTheFolderTheProjectNamesForIt) {
	loadProject();		// Wall1D: "Material Database" is its own materials folder, not the settings' db/
	const QString file = writeMaterial(dir("p/materials") + "/x.m6", 1000);
	KORVINA::MaterialReference r = ref("X", file);
	run(r, -1, [&](KorMaterialReferenceEditDialog & d) {
		// The file lies in p/materials. Measured from db/ of the settings it could not be written
		// as "${Material Database}/x.m6", so the text shows which folder was used.
		child<QRadioButton>(d, "radioButtonRelativeFilePathMaterialDir")->setChecked(true);
		EXPECT_EQ(reference(d), "${Material Database}/x.m6");
		return pressOk(d);
	});
	EXPECT_EQ(r.m_filename.str(), "${Material Database}/x.m6");
	// The way back: the text with the placeholder has to resolve to the very file it was made
	// from.
	EXPECT_EQ(m_handler.replacePathPlaceholders(r.m_filename).str(), file.toStdString());

	// the reference opens with the values of that file
	run(r, 0, [&](KorMaterialReferenceEditDialog & d) {
		EXPECT_EQ(child<QTableWidget>(d, "tableWidgetBasePara")->item(0, 1)->text(), QLocale().toString(1000.0, 'f', 1));
		return int(QDialog::Rejected);
	});
}


TEST_F(KorMaterialReferenceEditDialogTest, OkChecksNameAndFile) {
	loadProject();
	const QString file = writeMaterial(dir("p") + "/materials/m.m6", 1500);
	// the example's first reference is "Render [2001]"
	struct Case { const char * name; int index; QString file; QString box; };
	// Each case gives the typed name, the index passed to edit(), the chosen file and the one box
	// expected; no box means that OK goes through. The index is the place of the edited reference
	// in the project: "Render [2001]" sits at 0, so it is a duplicate for index 1 but allowed for
	// index 0. The last case chooses the folder p/, which exists on disk but is no file.
	const Case cases[] = {
		{ "", -1, file, "Input error|Please enter an ID name!" },
		{ "Render [2001]", 1, file, "Input error|A material reference with ID name 'Render [2001]' exists already. "
									"Please select a different ID name!" },
		{ "Render [2001]", 0, file, QString() },		// its own name
		{ "New", -1, dir("p"), "Input error|Material file '" + dir("p") + "' does not exist. Please select a valid material file!" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(c.name);
		m_boxes.clear();
		KORVINA::MaterialReference r = ref("x", file);
		const bool accepted = run(r, c.index, [&](KorMaterialReferenceEditDialog & d) {
			child<QLineEdit>(d, "lineEditName")->setText(c.name);
			setFile(d, c.file);
			return pressOk(d);
		});
		EXPECT_EQ(accepted, c.box.isEmpty());
		EXPECT_EQ(m_boxes, c.box.isEmpty() ? QStringList() : QStringList({ c.box }));
	}
}


TEST_F(KorMaterialReferenceEditDialogTest, ImportCopiesIntoTheProjectWithAFreeName) {
	loadProject();
	const QString source = writeMaterial(dir("db_user") + "/brick.m6", 1800);
	// Takes the name brick.m6 in the project, so the import has to propose the next free one,
	// "brick [2].m6".
	writeMaterial(dir("p") + "/materials/brick.m6", 1);
	QString proposed;
	m_onInput = [&](QInputDialog & input) {
		proposed = input.textValue();
		input.setTextValue("copy");		// without suffix: it is added
		return int(QDialog::Accepted);
	};
	KORVINA::MaterialReference r = ref("B", source);
	run(r, -1, [&](KorMaterialReferenceEditDialog & d) {
		d.findChild<QPushButton *>("pushButtonImportDataFile")->click();
		return pressOk(d);
	});
	EXPECT_EQ(proposed, "brick [2].m6");
	EXPECT_TRUE(fs::exists(dir("p").toStdString() + "/materials/copy.m6"));
	// After the import the reference names the copy in the project, no longer the source in
	// db_user/.
	EXPECT_EQ(r.m_filename.str(), "${Project Directory}/materials/copy.m6");

	// a name that leaves the materials folder is refused
	m_boxes.clear();
	// From p/materials this name would lead to p/x.m6, which is the path checked at the end.
	m_onInput = [&](QInputDialog & input) { input.setTextValue("../x.m6"); return int(QDialog::Accepted); };
	run(r, -1, [&](KorMaterialReferenceEditDialog & d) {
		d.findChild<QPushButton *>("pushButtonImportDataFile")->click();
		return int(QDialog::Rejected);
	});
	EXPECT_EQ(m_boxes, QStringList({ "Write error|Invalid file name '../x.m6'." }));
	EXPECT_FALSE(fs::exists(dir("p").toStdString() + "/x.m6"));
}


TEST_F(KorMaterialReferenceEditDialogTest, ImportOverAnExistingFileAsksOnceAndKeepsItWhenTheCopyFails) {
	loadProject();
	const auto contents = [](const QString & path) {
		std::ifstream in(path.toStdString(), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	};
	const QString source = writeMaterial(dir("db_user") + "/brick.m6", 1800);
	const QString existing = writeMaterial(dir("p") + "/materials/brick.m6", 1);
	const std::string old = contents(existing);
	// Types the taken name in place of the free one proposed, which is what brings up the
	// overwrite question.
	m_onInput = [](QInputDialog & input) { input.setTextValue("brick.m6"); return int(QDialog::Accepted); };
	const QStringList question = { "?|Material file '" + existing + "' exists already, overwrite?" };
	// The copy is made on the button click, not on OK, so the dialog can be left with Rejected and
	// the files still show the outcome.
	const auto import = [&]() {
		KORVINA::MaterialReference r = ref("B", source);
		run(r, -1, [](KorMaterialReferenceEditDialog & d) {
			d.findChild<QPushButton *>("pushButtonImportDataFile")->click();
			return int(QDialog::Rejected);
		});
	};

	// a full disk: the copy fails after the one question, the old file stays
	{
		// The limit is confined to this block, because the last import below has to write the
		// whole file.
		EditorTest::FileSizeLimit fullDisk(16);
		import();
	}
	EXPECT_EQ(m_boxes, question + QStringList({ "Write error|Cannot copy file '" + source + "' to '" + existing + "'." }));
	EXPECT_EQ(contents(existing), old);
	// One entry means that the failed copy left no partial or temporary file beside brick.m6.
	EXPECT_EQ(std::distance(fs::directory_iterator(dir("p").toStdString() + "/materials"), fs::directory_iterator()), 1);

	// No keeps it, Yes replaces it; either way the question comes once
	m_boxes.clear();
	m_answer = false;
	import();
	EXPECT_EQ(m_boxes, question);
	EXPECT_EQ(contents(existing), old);
	m_boxes.clear();
	m_answer = true;
	import();
	EXPECT_EQ(m_boxes, question);
	EXPECT_EQ(contents(existing), contents(source));
}


// No project is loaded here. Without a project folder the radio button changes nothing in the
// reference, and the import stops at its message before asking for a name.
TEST_F(KorMaterialReferenceEditDialogTest, NeverSavedProjectKeepsFileNamesAndRefusesImport) {
	const QString file = writeMaterial(dir("db_user") + "/brick.m6", 1800);
	KORVINA::MaterialReference r = ref("B", file);
	run(r, -1, [&](KorMaterialReferenceEditDialog & d) {
		child<QRadioButton>(d, "radioButtonRelativeFilePathUserMaterials")->setChecked(true);
		EXPECT_EQ(reference(d), file);
		d.findChild<QPushButton *>("pushButtonImportDataFile")->click();
		return int(QDialog::Rejected);
	});
	EXPECT_EQ(m_boxes, QStringList({ "Missing project file|Please save the project first!" }));
}


/*! Import into the project and the conversion of another format: neither the copy nor the
	converted file replaces a file in the materials folder (in any case of its name) or one that
	a project file beside the open project refers to. */
TEST_F(KorMaterialReferenceEditDialogTest, ImportAndConversionNeverReplaceWhatIsThere) {
	const auto contents = [](const QString & path) {
		std::ifstream in(path.toStdString(), std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
	};
	struct Case {
		const char *	source;
		const char *	existing;		// in materials/, written before; may be empty
		const char *	mentioned;		// by another project file in the folder; may be empty
		const char *	proposed;
		bool			converted;		// the conversion is offered
		// The file the reference names after OK: the converted one where a conversion is offered,
		// otherwise the copy.
		const char *	referenced;		// in materials/
	};
	// The copy and the converted file look for free names separately. In the first case brick.mat
	// is free and is proposed as it is, but its conversion would hit brick.m6 and moves on to
	// "brick [2].m6". BRICK.M6 blocks that name just the same. brick.M6 needs no conversion, so
	// the copy itself gets the number and keeps its capital suffix. In the fifth case the mention
	// takes brick.mat, so the copy becomes "brick [2].mat" and the converted file follows its
	// name.
	const Case cases[] = {
		{ "brick.mat", "brick.m6", "", "brick.mat", true, "brick [2].m6" },
		{ "brick.m6x", "BRICK.M6", "", "brick.m6x", true, "brick [2].m6" },
		{ "brick.M6", "brick.m6", "", "brick [2].M6", false, "brick [2].M6" },
		{ "brick.mat", "", "brick.m6", "brick.mat", true, "brick [2].m6" },
		{ "brick.mat", "", "brick.mat", "brick [2].mat", true, "brick [2].m6" },
		{ "brick.mat", "", "", "brick.mat", true, "brick.m6" },
	};
	for (const Case & c : cases) {
		SCOPED_TRACE(std::string(c.source) + " / " + c.existing + " / " + c.mentioned);
		// Files left from the previous case would occupy names, and loadProject() cannot copy over
		// an existing project file.
		fs::remove_all(dir("p").toStdString());
		fs::remove_all(dir("db_user").toStdString());
		loadProject();
		const QString source = dir("db_user") + "/" + c.source;
		// The same m6 content is used under every source name, so it is the suffix that decides
		// whether a conversion is offered.
		fs::copy_file(KORVINA_SOURCE_DIR "/examples/Wall1D/materials/Masonry_2002.m6", source.toStdString());
		QString existing;
		std::string existingBytes;
		if (*c.existing != 0) {
			existing = writeMaterial(dir("p") + "/materials/" + c.existing, 1);
			existingBytes = contents(existing);
		}
		if (*c.mentioned != 0) {
			// This project is not opened; its text alone reserves the name, as no material file of
			// that name is written for it.
			std::ofstream other(dir("p").toStdString() + "/flat.k6p", std::ios::binary);
			other << "<Project><Materials><MaterialReference displayName=\"B\">${Project Directory}/materials/"
				  << c.mentioned << "</MaterialReference></Materials></Project>\n";
		}
		m_boxes.clear();
		QString proposed;
		// Accepts the proposal unchanged, so the names checked below are the dialog's own choice.
		m_onInput = [&](QInputDialog & input) { proposed = input.textValue(); return int(QDialog::Accepted); };
		KORVINA::MaterialReference r = ref("B", source);
		EXPECT_TRUE(run(r, -1, [&](KorMaterialReferenceEditDialog & d) {
			d.findChild<QPushButton *>("pushButtonImportDataFile")->click();
			return pressOk(d);
		}));
		EXPECT_EQ(proposed.toStdString(), c.proposed);
		// Comparing the whole list also proves that no overwrite question came up.
		EXPECT_EQ(m_boxes.join("\n").toStdString(), c.converted ? "?Convert material|Convert material file to m6-format?" : "");
		EXPECT_EQ(r.m_filename.str(), std::string("${Project Directory}/materials/") + c.referenced);
		EXPECT_TRUE(fs::exists(dir("p").toStdString() + "/materials/" + c.referenced));
		if (!existing.isEmpty()) {
			EXPECT_EQ(contents(existing), existingBytes) << "the file that was there changed";
		}
	}
}


TEST_F(KorMaterialReferenceEditDialogTest, PlainOkWritesTheStoredReferenceBack) {
	loadProject();
	m_handler.project().m_placeholders["Own Stuff"] = ZEK::Path(dir("own").toStdString());
	writeMaterial(dir("own") + "/brick_7.m6", 1800);
	writeMaterial(dir("p") + "/materials/brick_1.m6", 1800);	// the example names p/materials for the database
	writeMaterial(dir("db_user") + "/brick_20001.m6", 1800);
	writeMaterial(dir("p") + "/materials/brick_3.m6", 1800);
	const QString absolute = writeMaterial(dir("elsewhere") + "/x.m6", 1000);
	// Covers three kinds of database or own placeholder, the project folder and an absolute path.
	// The colours include alpha values below 255 and the last name has "&" and "<", which must
	// come through the widgets unaltered.
	const struct { const char * name; std::string file; ZEK::Color color; int hatch; } cases[] = {
		{ "Own", "${Own Stuff}/brick_7.m6", ZEK::Color(10, 20, 30, 255), 0 },
		{ "Db", "${Material Database}/brick_1.m6", ZEK::Color(200, 100, 50, 128), 3 },
		{ "User", "${User Material Database}/brick_20001.m6", ZEK::Color(1, 2, 3, 4), 7 },
		{ "Project", "${Project Directory}/materials/brick_3.m6", ZEK::Color(255, 255, 255, 255), 1 },
		{ "Absolute", absolute.toStdString(), ZEK::Color(0, 0, 0, 255), 2 },
		{ "Brick [2] & mortar <lime>", "${Own Stuff}/brick_7.m6", ZEK::Color(9, 8, 7, 255), 0 }
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.file);
		KORVINA::MaterialReference stored = ref(c.name, QString::fromStdString(c.file));
		stored.m_color = c.color;
		stored.m_hatchCode = c.hatch;
		KORVINA::MaterialReference r = stored;
		// Index -1 compares the name with every reference of the project; the names above are not
		// among the example's, so no box appears.
		EXPECT_TRUE(run(r, -1, [&](KorMaterialReferenceEditDialog & d) { return pressOk(d); }));
		EXPECT_EQ(r.m_displayName, stored.m_displayName);
		EXPECT_EQ(r.m_filename.str(), stored.m_filename.str());
		EXPECT_EQ(r.m_color.toARGB(), stored.m_color.toARGB());
		EXPECT_EQ(r.m_hatchCode, stored.m_hatchCode);
	}
	EXPECT_TRUE(m_boxes.isEmpty()) << m_boxes.join("; ").toStdString();
}
