/*
 * Edits one material reference in a modal dialog: its name, its colour and the file it points to.
 * Two texts describe the file: the path field holds the resolved path, and the label holds the
 * reference as it will be stored, with a placeholder where possible; edit() writes back the label.
 * A change of file or path option rebuilds the label through updateReferenceText, while
 * m_referencedFile remembers the file it was built for. Importing goes through copyMaterialFile,
 * which points the field at the copy; viewing and editing the material read the file the label
 * names.
 */
#include "KorMaterialReferenceEditDialog.h"

#include <functional>

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <KORVINA/MaterialReference.h>
#include <KORVINA/Project.h>
#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/ColorButton.h>
#include <Panelo/Dialogs.h>

#include "KorMaterialSaveFailure.h"
#include <PORA/Material.h>
#include <ZEK/Exception.h>

#include "KorFreeFileName.h"
#include "KorGuiUtils.h"
#include "KorIDName.h"
#include "KorMaterialEditDialog.h"
#include "KorMaterialSelectSavePathDialog.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace {

// With the opening "${" in the text, the second is not contained in the third, so edit() can look
// for each with contains() in any order. updateReferenceText puts them in front of the relative
// path, and the project handler resolves them.
const char * const PROJECT_DIRECTORY = "${Project Directory}";
const char * const MATERIAL_DATABASE = "${Material Database}";
const char * const USER_MATERIAL_DATABASE = "${User Material Database}";

QString projectFile() {
	const KorProjectHandler * handler = KorProjectHandler::instance();
	return handler != nullptr && handler->isValid() ? handler->projectFile() : QString();
}

QString databaseDirectory(KorSettings::DirectoryType type) {
	const KorSettings * s = KorSettings::instance();
	return s != nullptr ? s->directory(type) : QString();
}

/*! The directory a reference "${placeholder}/..." names in the open project (the project may
	define the database directory itself); the settings' directory without a project. */
QString referencedDirectory(const char * placeholder, KorSettings::DirectoryType type) {
	// The project's own definition goes first. If replacing the placeholder throws, the settings'
	// directory is used as without a project.
	const KorProjectHandler * handler = KorProjectHandler::instance();
	if (handler != nullptr && handler->isValid()) {
		try {
			return QString::fromStdString(handler->replacePathPlaceholders(ZEK::Path(placeholder)).str());
		}
		catch (ZEK::Exception &) {
		}
	}
	return databaseDirectory(type);
}

/*! The path with its placeholders replaced; the text unchanged when that fails. */
QString resolved(const QString & pathText) {
	try {
		// the path collapses ".." steps of an absolute path itself
		const ZEK::Path p = KorProjectHandler::instance()->replacePathPlaceholders(ZEK::Path(pathText.toStdString()));
		return QString::fromStdString(p.str());
	}
	catch (ZEK::Exception &) {
		return pathText;
	}
}

bool isExistingFile(const QString & path) {
	const QFileInfo info(path);
	return info.exists() && info.isFile();
}

/*! A free name in the folder for a file the dialog writes: no file there of that name in any
	case, no project file beside the open project mentions it (nor a reference of the open project). */
QString freeMaterialFileName(const QString & folder, const QString & wanted, const std::function<QString(int)> & makeName) {
	// The texts of the project files beside the open project are read once, before names are
	// tried; without a project file the list is empty.
	const QString project = projectFile();
	const QStringList texts = project.isEmpty() ? QStringList()
		: KorFreeFileName::projectFileTexts(QFileInfo(project).absolutePath());
	const QString subFolder = QDir(folder).dirName();
	const auto referencedByOpenProject = [&](const QString & name) {
		const KorProjectHandler * handler = KorProjectHandler::instance();
		if (handler == nullptr || !handler->isValid())
			return false;
		// For the folder ".../materials" and the name "Brick.m6" the tail is
		// "/materials/Brick.m6", which also matches a stored "${Project
		// Directory}/materials/brick.m6". The leading slash keeps "oldmaterials" from matching,
		// and comparing only the end makes the placeholder irrelevant.
		const QString tail = "/" + subFolder + "/" + name;
		for (const KORVINA::MaterialReference & m : handler->project().m_materials.m_materials)
			if (QString::fromStdString(m.m_filename.str()).endsWith(tail, Qt::CaseInsensitive))
				return true;
		return false;
	};
	return KorFreeFileName::freeName(folder, subFolder, texts, wanted, makeName, referencedByOpenProject);
}

/*! "%L1" fixed with the decimals, or "-" for a parameter not defined. */
QString value(const ZEK::Parameter & p, int decimals, double factor = 1) {
	// An empty name marks a parameter the material does not define, so a defined 0 is still shown
	// as a number.
	if (p.name.empty())
		return "-";
	// The factor converts to the unit shown: 0.25 with factor 1000 and one decimal becomes 250.0,
	// written with the locale's separators.
	return QString("%L1").arg(p.value * factor, 0, 'f', decimals);
}

} // namespace


KorMaterialReferenceEditDialog::KorMaterialReferenceEditDialog(QWidget * parent) :
	QDialog(parent)
{
	buildForm();
	m_matFilePath->setup(QString(), true, true, tr("Material files (*.m6);;All files (*.*)"),
						 KorGuiUtils::fileDialogOptions().testFlag(QFileDialog::DontUseNativeDialog));
	if (QLineEdit * edit = m_matFilePath->findChild<QLineEdit *>())
		edit->setToolTip(tr("Select a material file. No import will be performed."));
	// Comes last, as it matches the on_... slots to child widgets by object name, and those must
	// exist by now. Renaming "pushButtonView" in buildForm would leave on_pushButtonView_clicked
	// unconnected without a compile error.
	QMetaObject::connectSlotsByName(this);
}


void KorMaterialReferenceEditDialog::buildForm() {
	setObjectName("KorMaterialReferenceEditDialog");
	setWindowTitle(tr("Material reference"));
	resize(1168, 313);
	QGridLayout * top = new QGridLayout(this);
	top->setObjectName("gridLayout_2");
	QGridLayout * fields = new QGridLayout;
	fields->setObjectName("gridLayout");
	auto label = [this](const char * name, const QString & text) {
		QLabel * l = new QLabel(text, this);
		l->setObjectName(name);
		return l;
	};
	auto button = [this](const char * name, const QString & text, const QString & toolTip) {
		QPushButton * b = new QPushButton(text, this);
		b->setObjectName(name);
		b->setToolTip(toolTip);
		return b;
	};
	m_lineEditName = new QLineEdit(this);
	m_lineEditName->setObjectName("lineEditName");
	fields->addWidget(label("label", tr("Name:")), 0, 0);
	fields->addWidget(m_lineEditName, 0, 1);
	fields->addWidget(button("pushButtonMaterialEditor", tr("Edit..."), tr("Show the properties of the selected material.")), 0, 2);
	m_colorButton = new Panelo::ColorButton(this);
	m_colorButton->setObjectName("colorButton");
	m_colorButton->setFixedSize(32, 32);
	m_colorButton->setToolTip(tr("Select the color used in the construction view."));
	fields->addWidget(label("label_2", tr("Color:")), 1, 0);
	fields->addWidget(m_colorButton, 1, 1);
	fields->addWidget(button("pushButtonEditTexteditor", tr("Open in text editor..."),
							 tr("Open a text editor with the selected material file")), 1, 2);
	m_matFilePath = new Panelo::BrowseFilenameWidget(this);
	m_matFilePath->setObjectName("matFilePath");
	m_matFilePath->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
	fields->addWidget(label("label_3", tr("Material data file:")), 2, 0);
	fields->addWidget(m_matFilePath, 2, 1);
	fields->addWidget(button("pushButtonImportDataFile", tr("Import into project directory"),
		tr("Copies the selected material file to the local materials directory relative to the project file and "
		   "references the file with relative file path.")), 2, 2);
	m_labelFileNameReference = new QLabel(this);
	m_labelFileNameReference->setObjectName("labelFileNameReference");
	m_labelFileNameReference->setTextFormat(Qt::PlainText);
	fields->addWidget(label("label_7", tr("Reference:")), 3, 0);
	fields->addWidget(m_labelFileNameReference, 3, 1);
	fields->addWidget(button("pushButtonCopyMaterialFile", tr("Duplicate material file..."), QString()), 3, 2);
	// Names and texts must stand in the order of the RK_ constants, which index m_options in the
	// other methods. The buttons exclude each other because they share the dialog as parent.
	const char * const optionNames[4] = { "radioButtonRelativeFilePathProjectDir", "radioButtonRelativeFilePathMaterialDir",
		"radioButtonRelativeFilePathUserMaterials", "radioButtonAbsoluteFilePath" };
	const QString optionTexts[4] = { tr("Reference with file path relative to project file"),
		tr("Reference with file path relative to material database directory"),
		tr("Reference with file path relative to user material database"), tr("Reference with absolute file path") };
	for (int i = 0; i < 4; ++i) {
		m_options[i] = new QRadioButton(optionTexts[i], this);
		m_options[i]->setObjectName(optionNames[i]);
		fields->addWidget(m_options[i], 4 + i, 1);
	}
	m_options[RK_ProjectFile]->setChecked(true);
	fields->addWidget(button("pushButtonView", tr("View"), QString()), 4, 2);
	top->addLayout(fields, 0, 0);

	QVBoxLayout * right = new QVBoxLayout;
	right->setObjectName("verticalLayout");
	m_tableWidgetBasePara = new QTableWidget(this);
	m_tableWidgetBasePara->setObjectName("tableWidgetBasePara");
	m_tableWidgetBasePara->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Expanding);
	m_tableWidgetBasePara->setMinimumWidth(350);
	m_tableWidgetBasePara->verticalHeader()->setMinimumSectionSize(35);
	right->addWidget(m_tableWidgetBasePara);
	right->addStretch(1);
	top->addLayout(right, 0, 1);
	top->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Expanding), 1, 0);
	QDialogButtonBox * buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
	buttons->setObjectName("buttonBox");
	top->addWidget(buttons, 2, 0, 1, 2);
	// accept is virtual, so OK ends up in the override below, which can refuse to close.
	connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
	connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}


// Loads the reference into the widgets, runs the dialog and writes name, colour and reference back
// only after OK; on Cancel the argument is unchanged. The index is the reference's place in the
// project's list, or -1 for one not in it yet, and goes to the name check in accept. The dialog
// object is reused, so each field is set anew here.
bool KorMaterialReferenceEditDialog::edit(KORVINA::MaterialReference & reference, int index) {
	m_index = index;
	m_lineEditName->setText(QString::fromStdString(reference.m_displayName));
	m_colorButton->setColor(QColor::fromRgba(reference.m_color.toARGB()));
	const QString stored = QString::fromStdString(reference.m_filename.str());
	m_matFilePath->setFilename(resolved(stored));
	m_labelFileNameReference->setText(stored);
	m_referencedFile = m_matFilePath->filename();
	// an unchanged reference keeps its exact text: the options are set without rebuilding it
	int kind = RK_Absolute;
	if (stored.contains(PROJECT_DIRECTORY))
		kind = RK_ProjectFile;
	else if (stored.contains(MATERIAL_DATABASE))
		kind = RK_MaterialDatabase;
	else if (stored.contains(USER_MATERIAL_DATABASE))
		kind = RK_UserMaterialDatabase;
	// All four are silenced, since checking one also unchecks another, and either signal would run
	// updateReferenceText and replace the stored text.
	for (QRadioButton * option : m_options)
		option->blockSignals(true);
	m_options[kind]->setChecked(true);
	for (QRadioButton * option : m_options)
		option->blockSignals(false);
	updateBaseParameterTable(reference.m_filename);

	if (Panelo::Dialogs::exec(*this) != QDialog::Accepted)
		return false;
	reference.m_displayName = KorIDName::fromTyped(m_lineEditName->text()).toStdString();
	reference.m_color = ZEK::Color::fromARGB(m_colorButton->color().rgba());
	reference.m_filename = ZEK::Path(m_labelFileNameReference->text().toStdString());
	return true;
}


// Checks first for a free ID name, then for an existing file; a failed check returns without
// calling the base class, which keeps the dialog open with its entries.
void KorMaterialReferenceEditDialog::accept() {
	const auto taken = [this](const QString & name) {
		const KorProjectHandler * handler = KorProjectHandler::instance();
		return handler != nullptr && handler->isValid() && KorIDName::isTaken(name,
			handler->project().m_materials.m_materials, m_index, &KORVINA::MaterialReference::m_displayName);
	};
	if (!KorIDName::accept(this, m_lineEditName, taken, KorIDName::Highlight::None,
			tr("A material reference with ID name '%1' exists already. Please select a different ID name!")))
		return;
	const QString file = m_matFilePath->filename();
	if (!isExistingFile(file)) {
		Panelo::Dialogs::critical(this, tr("Input error"),
			tr("Material file '%1' does not exist. Please select a valid material file!").arg(file));
		return;
	}
	QDialog::accept();
}


// Rebuilds the label from the path field and the checked option. Without a project file, with the
// absolute option, or when no relative path can be formed, the label gets the path as it stands in
// the field; otherwise it gets the placeholder and the relative path.
void KorMaterialReferenceEditDialog::updateReferenceText() {
	const QString file = m_matFilePath->filename();
	m_referencedFile = file;
	if (file.isEmpty()) {
		m_labelFileNameReference->clear();
		return;
	}
	const QString project = projectFile();
	if (project.isEmpty() || m_options[RK_Absolute]->isChecked()) {
		m_labelFileNameReference->setText(file);
		return;
	}
	QString placeholder;
	QString baseDir;
	if (m_options[RK_ProjectFile]->isChecked()) {
		placeholder = PROJECT_DIRECTORY;
		baseDir = QFileInfo(project).absolutePath();
	}
	else if (m_options[RK_MaterialDatabase]->isChecked()) {
		placeholder = MATERIAL_DATABASE;
		baseDir = referencedDirectory(MATERIAL_DATABASE, KorSettings::MaterialDatabase);
	}
	else {
		placeholder = USER_MATERIAL_DATABASE;
		baseDir = referencedDirectory(USER_MATERIAL_DATABASE, KorSettings::UserMaterialDatabase);
	}
	const ZEK::Path path(file.toStdString());
	std::string errmsg;
	if (baseDir.isEmpty() || !path.canCreateRelativePath(ZEK::Path(baseDir.toStdString()), errmsg)) {
		m_labelFileNameReference->setText(file);
		return;
	}
	const ZEK::Path relative = path.relativePath(ZEK::Path(baseDir.toStdString()));
	// With the project in "/work/house" and the file "/work/house/materials/Brick.m6" the result
	// is "${Project Directory}/materials/Brick.m6".
	m_labelFileNameReference->setText(placeholder + "/" + QString::fromStdString(relative.str()));
}


void KorMaterialReferenceEditDialog::on_matFilePath_editingFinished() {
	// the reference is rebuilt only for another file: leaving the field keeps "${…}/…" as stored
	if (m_matFilePath->filename() != m_referencedFile)
		updateReferenceText();
}


// Switching sends toggled twice, from the option going off and from the one going on; the text is
// built both times, and the last run leaves the result for the new choice.
void KorMaterialReferenceEditDialog::on_radioButtonRelativeFilePathProjectDir_toggled(bool) {
	updateReferenceText();
}


void KorMaterialReferenceEditDialog::on_radioButtonRelativeFilePathMaterialDir_toggled(bool) {
	updateReferenceText();
}


void KorMaterialReferenceEditDialog::on_radioButtonRelativeFilePathUserMaterials_toggled(bool) {
	updateReferenceText();
}


void KorMaterialReferenceEditDialog::on_radioButtonAbsoluteFilePath_toggled(bool) {
	updateReferenceText();
}


// Duplicating is the same operation as importing: the copy goes to the project's materials
// directory and becomes the referenced file.
void KorMaterialReferenceEditDialog::on_pushButtonCopyMaterialFile_clicked() {
	on_pushButtonImportDataFile_clicked();
}


// Needs a saved project, beside which the "materials" folder lies, and an existing source. It
// settles the target name with the user and leaves the copying and the new reference to
// copyMaterialFile, which also creates the folder if it is missing.
void KorMaterialReferenceEditDialog::on_pushButtonImportDataFile_clicked() {
	const QString project = projectFile();
	if (project.isEmpty()) {
		Panelo::Dialogs::critical(this, tr("Missing project file"), tr("Please save the project first!"));
		return;
	}
	const QFileInfo source(QFileInfo(m_matFilePath->filename()).absoluteFilePath());
	if (!source.exists()) {
		Panelo::Dialogs::critical(this, QString(), tr("Referenced file '%1' does not exist.").arg(source.filePath()));
		return;
	}
	const QDir materialsDir(QFileInfo(project).absolutePath() + "/materials");
	// The proposal avoids names in use: for "Brick.m6" the number 2 makes "Brick [2].m6".
	// completeBaseName keeps inner dots, so "a.b.m6" becomes "a.b [2].m6".
	const QString proposal = freeMaterialFileName(materialsDir.absolutePath(), source.fileName(), [&](int n) {
		return source.completeBaseName() + QString(" [%1].").arg(n) + source.suffix();
	});

	QInputDialog input(this);
	input.setWindowTitle(QString());
	input.setLabelText(tr("Material file name (within project's material directory):"));
	input.setTextEchoMode(QLineEdit::Normal);
	input.setTextValue(proposal);
	if (Panelo::Dialogs::exec(input) != QDialog::Accepted)
		return;
	QString name = input.textValue();
	if (name.isEmpty())
		return;
	// one plain file name: nothing that leaves the materials directory
	if (name.contains('/') || name.contains('\\') || name == "." || name == "..") {
		Panelo::Dialogs::critical(this, tr("Write error"), tr("Invalid file name '%1'.").arg(name));
		return;
	}
	// Keeps the source's suffix, as a copy has the same format: for an .m6 source "Clay" becomes
	// "Clay.m6" and "Clay.txt" becomes "Clay.txt.m6". This has to come before the test for an
	// existing target, which needs the final name.
	if (QFileInfo(name).suffix() != source.suffix())
		name += "." + source.suffix();
	const QString target = materialsDir.absoluteFilePath(name);
	if (QFileInfo::exists(target) &&
		!Panelo::Dialogs::question(this, QString(), tr("Material file '%1' exists already, overwrite?").arg(target)))
		return;
	copyMaterialFile(RK_ProjectFile, target, true);
}


// Copies the file in the path field to the target, offers to convert a copy that is not .m6, then
// switches field, option and label to the result. Failures are shown in message boxes, not
// returned; when the copy itself fails, field, option and label keep their old values.
void KorMaterialReferenceEditDialog::copyMaterialFile(int referenceKind, const QString & target, bool overwriteConfirmed) {
	const QString source = QFileInfo(m_matFilePath->filename()).absoluteFilePath();
	const QFileInfo targetInfo(target);
	if (targetInfo.exists()) {
		// The canonical paths also catch a target that is a link to the source and differs from it
		// by name only.
		if (targetInfo.absoluteFilePath() == source || targetInfo.canonicalFilePath() == QFileInfo(source).canonicalFilePath()) {
			Panelo::Dialogs::critical(this, tr("Write error"), tr("Source and target file are the same."));
			return;
		}
		if (!overwriteConfirmed &&
			!Panelo::Dialogs::question(this, tr("Write error"), tr("File '%1' exists already, overwrite?").arg(target)))
		{
			return;
		}
	}
	const QDir targetDir = targetInfo.absoluteDir();
	if (!targetDir.exists() && !QDir().mkpath(targetDir.absolutePath())) {
		Panelo::Dialogs::critical(this, tr("Write error"), tr("Cannot create directory '%1'.").arg(targetDir.absolutePath()));
		return;
	}
	// the old file is replaced only by a complete copy
	if (!KorGuiUtils::copyReplacing(source, target)) {
		Panelo::Dialogs::critical(this, tr("Write error"), tr("Cannot copy file '%1' to '%2'.").arg(source, target));
		return;
	}
	// Set before the conversion, so that a declined or failed conversion leaves the plain copy
	// referenced.
	m_matFilePath->setFilename(target);
	if (targetInfo.suffix().compare("m6", Qt::CaseInsensitive) != 0 &&
		Panelo::Dialogs::question(this, tr("Convert material"), tr("Convert material file to m6-format?")))
	{
		// Filled only after reading has succeeded and a name is chosen, so an empty text in the
		// handler below means that the failure came before writing.
		QString converted;
		try {
			PORA::Material material;
			material.read(ZEK::Path(target.toStdString()));
			material.prepareCalculation(true);
			// the converted file never replaces one that is there (maybe read by another reference)
			const QString base = targetInfo.completeBaseName();
			// freeMaterialFileName returns a name without its folder. "Brick.mat" is written as
			// "Brick.m6", or under a numbered name such as "Brick [2].m6" if that one is taken.
			converted = targetInfo.absolutePath() + "/" + freeMaterialFileName(targetInfo.absolutePath(),
				base + ".m6", [&](int n) { return base + QString(" [%1].m6").arg(n); });
			material.write(ZEK::Path(converted.toStdString()));
			m_matFilePath->setFilename(converted);
		}
		catch (ZEK::Exception & ex) {
			ex.writeMessageStack();
			// a file that was read but could not be written says so, with the reason
			Panelo::Dialogs::critical(this, tr("Convert material"), converted.isEmpty()
				? tr("Error reading material in .mat format (see logfile for details).")
				: KorMaterialSaveFailure::text(converted, ex));
		}
	}
	// The option's slot is kept quiet and updateReferenceText called directly, because checking an
	// option that is already on sends no signal and the label would keep the old file.
	m_options[referenceKind]->blockSignals(true);
	m_options[referenceKind]->setChecked(true);
	m_options[referenceKind]->blockSignals(false);
	updateReferenceText();
}


void KorMaterialReferenceEditDialog::on_pushButtonEditTexteditor_clicked() {
	const QString file = m_matFilePath->filename();
	if (!isExistingFile(file)) {
		Panelo::Dialogs::critical(this, tr("Invalid filename"), tr("Cannot edit file, file does not exist, yet."));
		return;
	}
	KorSettings::instance()->openFileInTextEditor(this, file);
}


// Reads what the label refers to, so the material shown is the one that would be stored. When this
// returns false the message has been shown already and callers just stop; resolvedPath is set in
// either case.
bool KorMaterialReferenceEditDialog::readReferencedMaterial(PORA::Material & material, QString & resolvedPath) {
	resolvedPath = resolved(m_labelFileNameReference->text());
	if (!isExistingFile(resolvedPath)) {
		Panelo::Dialogs::critical(this, tr("Error reading material file"), tr("Cannot open material file '%1'.").arg(resolvedPath));
		return false;
	}
	try {
		material.read(ZEK::Path(resolvedPath.toStdString()));
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		Panelo::Dialogs::critical(this, tr("Error reading material file"),
			tr("There were errors reading the material file, see application log file."));
		return false;
	}
	return true;
}


// Created at the first use, then reused; this dialog is its parent and deletes it. The language is
// handed over once, on creation.
KorMaterialEditDialog * KorMaterialReferenceEditDialog::materialEditor() {
	if (m_materialEditDialog == nullptr) {
		m_materialEditDialog = new KorMaterialEditDialog(this);
		m_materialEditDialog->setLanguage(KorSettings::instance()->m_langId.toStdString());
	}
	return m_materialEditDialog;
}


void KorMaterialReferenceEditDialog::on_pushButtonView_clicked() {
	PORA::Material material;
	QString path;
	if (readReferencedMaterial(material, path))
		materialEditor()->view(material);
}


// Reads the material first, then settles which file is handed to the editor. For a file inside the
// built-in database it offers to make a copy at a place the user picks.
void KorMaterialReferenceEditDialog::on_pushButtonMaterialEditor_clicked() {
	PORA::Material material;
	QString file;
	if (!readReferencedMaterial(material, file))
		return;
	// whole directories compare, so ".../db_user/x.m6" is not inside ".../db"; links and ".."
	// are resolved, so that no path into the built-in database escapes the check
	const auto canonical = [](const QString & path) {
		const QFileInfo info(path);
		return info.canonicalFilePath().isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : info.canonicalFilePath();
	};
	const QString builtIn = canonical(databaseDirectory(KorSettings::MaterialDatabase)) + "/";
	const QString absolute = canonical(file);
	if (!builtIn.isEmpty() && absolute.startsWith(builtIn) &&
		Panelo::Dialogs::question(this, tr("Import material"),
			tr("The material is located in the built-in material database. Would you like to create a copy and edit "
			   "the duplicated material instead?")))
	{
		KorMaterialSelectSavePathDialog location(this);
		if (location.select(0, QFileInfo(file).fileName())) {
			const QString reference = location.referenceText();
			// Derives the option from the start of the chosen reference, so that copyMaterialFile
			// checks the matching one; a text with neither placeholder counts as absolute.
			const int kind = reference.startsWith(QString(PROJECT_DIRECTORY) + "/") ? int(RK_ProjectFile)
						   : reference.startsWith(QString(USER_MATERIAL_DATABASE) + "/") ? int(RK_UserMaterialDatabase)
						   : int(RK_Absolute);
			const QString target = QFileInfo(resolved(reference)).absoluteFilePath();
			copyMaterialFile(kind, target);
			if (!QFileInfo::exists(target))
				return;
			file = target;
		}
	}
	if (materialEditor()->edit(file, material))
		updateBaseParameterTable(ZEK::Path(file.toStdString()));
}


// Shows eight base parameters of the referenced file as a preview. Headers and cells are rebuilt
// each time, because clear() removes the header items as well. A file that cannot be read gives no
// message, but "-" in each value cell.
void KorMaterialReferenceEditDialog::updateBaseParameterTable(const ZEK::Path & reference) {
	QTableWidget * t = m_tableWidgetBasePara;
	t->clear();
	t->setColumnCount(3);
	t->setRowCount(8);
	const QString headers[3] = { tr("Base parameter"), tr("Value"), tr("Unit") };
	for (int c = 0; c < 3; ++c) {
		QTableWidgetItem * item = new QTableWidgetItem(headers[c]);
		QFont bold = item->font();
		bold.setWeight(QFont::Bold);
		item->setFont(bold);
		t->setHorizontalHeaderItem(c, item);
	}
	KorGuiUtils::setTableRowHeight(t, false);

	PORA::Material m;
	bool read = false;
	// Everything is caught, so that a missing or damaged file does not keep the dialog from
	// opening.
	try {
		m.read(KorProjectHandler::instance()->replacePathPlaceholders(reference));
		read = true;
	}
	catch (...) {
	}
	using M = PORA::Material;
	const QString cubic = QString("kg/m%1").arg(QString::fromUtf8("³"));
	struct Row { QString symbol; QString text; QString unit; };
	// The two water contents are multiplied by 1000 to match the kg/m³ of the unit column: 0.35 is
	// shown as 350.0. Kleff uses two significant digits instead of fixed decimals, as a value such
	// as 0.0000000015 would otherwise be rounded to zero.
	const Row rows[8] = {
		{ QString::fromUtf8("ρ"), value(m.m_paraStorage[M::MP_RHO], 1), cubic },
		{ "cp", value(m.m_paraStorage[M::MP_CE], 0), "J/kgK" },
		{ QString::fromUtf8("λ"), value(m.m_paraTransport[M::MP_LAMBDA], 3), "W/mK" },
		{ QString::fromUtf8("μ"), value(m.m_paraTransport[M::MP_MEW], 2), "-" },
		{ "Wsat", value(m.m_paraStorage[M::MP_THETA_EFF], 1, 1000), cubic },
		{ "W80", value(m.m_paraStorage[M::MP_THETA_80], 1, 1000), cubic },
		{ "Aw", value(m.m_paraTransport[M::MP_AW], 2),
		  QString("kg/m%1s%2").arg(QString::fromUtf8("²"), QString::fromUtf8("½")) },
		{ "Kleff", m.m_paraTransport[M::MP_KLEFF].name.empty() ? QString("-")
				   : QString("%L1").arg(m.m_paraTransport[M::MP_KLEFF].value, 0, 'g', 2), "s" },
	};
	for (int r = 0; r < 8; ++r) {
		// The flag is needed besides the empty-name test, because an aborted read may leave some
		// parameters set.
		const QString cells[3] = { rows[r].symbol, read ? rows[r].text : QString("-"), rows[r].unit };
		for (int c = 0; c < 3; ++c) {
			QTableWidgetItem * item = new QTableWidgetItem(cells[c]);
			item->setFlags(Qt::ItemIsEnabled);
			if (c == 0)
				item->setTextAlignment(Qt::AlignCenter);
			else if (c == 1)
				item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
			t->setItem(r, c, item);
		}
	}
	t->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
	t->resizeColumnToContents(1);
	t->resizeColumnToContents(2);
}
