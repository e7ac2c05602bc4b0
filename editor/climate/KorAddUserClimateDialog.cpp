/*
 * Reads a climate file that the user picks and writes its data below the user climate database,
 * under a chosen name and categories. climateFileChanged() loads the data and records the success
 * in m_fileRead, which updateOkButton() combines with the name to enable OK. While name and
 * categories change, updateUI() shows the planned file in the tree. On OK, accepted() builds the
 * target path from the same texts, checks it, creates the directory and writes. An error there
 * leaves the dialog open with its input.
 */
#include "KorAddUserClimateDialog.h"
#include "ui_KorAddUserClimateDialog.h"

#include <set>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QResizeEvent>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <Panelo/Dialogs.h>
#include <ZEK/Exception.h>
#include <ZEK/MessageRouter.h>
#include <ZEK/Path.h>

#include "KorSettings.h"

namespace {

// Sizes the arrays of the constructor only. categories() lists the same combo boxes by hand, so
// another level has to be added in both places.
const int NUM_CATEGORIES = 4;

/*! True when the text can be used as one directory or file name inside the user database:
	no separator, no parent step and no hidden name. */
bool isPlainPathComponent(const QString & text) {
	// Two dots are refused anywhere in the text, so "a..b" fails as well. An empty text passes:
	// categories() leaves empty ones out, and OK needs a name.
	return !text.contains('/') && !text.contains('\\') && !text.contains("..") && !text.startsWith('.');
}

/*! True when the path lies inside the directory or is the directory itself. */
bool liesInside(const QString & path, const QString & directory) {
	// cleanPath() resolves "." and ".." steps in the text, so that the comparison below sees where
	// the path really leads. Symbolic links are not followed.
	const QString dir = QDir::cleanPath(QFileInfo(directory).absoluteFilePath());
	const QString p = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
	// The separator belongs to the prefix: "/data/db2/x" starts with "/data/db" but not with
	// "/data/db/". A root directory already ends with one and gets no second.
	return p == dir || p.startsWith(dir.endsWith('/') ? dir : dir + '/');
}

} // namespace


void KorAddUserClimateDialog::resizeEvent(QResizeEvent * event) {
	QDialog::resizeEvent(event);
	QLabel * note = m_ui->label_4;
	// The wrapped text needs more lines the narrower the label gets, so the minimum height is
	// worked out anew at each resize.
	if (note->width() > 0)
		note->setMinimumHeight(note->heightForWidth(note->width()));
}


KorAddUserClimateDialog::KorAddUserClimateDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorAddUserClimateDialog)
{
	m_ui->setupUi(this);

	// half the screen at the origin; a desktop without such a screen takes the primary one
	QScreen * screen = QGuiApplication::screenAt(QPoint(0, 0));
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	if (screen != nullptr) {
		const QSize size = screen->size();
		resize(qRound(size.width() / 2.0), qRound(size.height() / 2.0));
	}

	// Without a settings object the dialog still opens, with an empty database directory, which
	// accepted() refuses.
	const KorSettings * settings = KorSettings::instance();
	const bool dontUseNativeDialogs = settings != nullptr && settings->m_dontUseNativeDialogs;
	m_ui->editClimatePath->setup(QString(), true, true,
		tr("Climate files (*.c6b *.wac *.epw);; All files (*.*)"), dontUseNativeDialogs);

	const QString userDbDir = settings != nullptr ? settings->directory(KorSettings::UserClimateDatabase) : QString();
	m_ui->widgetFileSelector->setOption(Panelo::FileTreeSelector::SHOW_EXTENSIONS, false);
	m_ui->widgetFileSelector->setOption(Panelo::FileTreeSelector::SELECTABLE_DIRECTORIES, false);
	m_ui->widgetFileSelector->setOption(Panelo::FileTreeSelector::MULTI_SELECTION, false);
	m_ui->widgetFileSelector->setDirectory(userDbDir, true);

	// the categories present in the user database, per level
	QComboBox * const combos[NUM_CATEGORIES] = { m_ui->comboBoxCategory1, m_ui->comboBoxCategory2,
		m_ui->comboBoxCategory3, m_ui->comboBoxCategory4 };
	// Sets sort the names and drop repeated ones. Files in Europe/Germany and Europe/France give
	// "Europe" once for the first box and "France", "Germany" for the second, whatever the first
	// box holds.
	std::set<QString> names[NUM_CATEGORIES];
	for (const Panelo::FileTreeSelector::FileEntry & e : m_ui->widgetFileSelector->fileEntries())
		for (int i = 0; i < NUM_CATEGORIES && i < e.m_subDirectories.size(); ++i)
			names[i].insert(e.m_subDirectories[i]);
	for (int i = 0; i < NUM_CATEGORIES; ++i) {
		for (const QString & name : names[i])
			combos[i]->addItem(name);
		// Adding the first item to an empty combo box selects it. Without this reset each box
		// would start with a category that the user did not choose.
		combos[i]->setCurrentIndex(-1);
	}

	m_ui->groupBoxNameCategory->setEnabled(false);
	updateOkButton();

	connect(m_ui->editClimatePath, &Panelo::BrowseFilenameWidget::editingFinished,
		this, &KorAddUserClimateDialog::climateFileChanged);
	connect(m_ui->lineEditFileName, &QLineEdit::editingFinished, this, &KorAddUserClimateDialog::updateUI);
	// The OK button follows each change of the text, while the tree waits until the editing is
	// finished.
	connect(m_ui->lineEditFileName, &QLineEdit::textChanged, this, &KorAddUserClimateDialog::updateOkButton);
	for (QComboBox * combo : combos) {
		// lineEdit() is null for a combo box that is not editable, so the form must keep these
		// boxes editable.
		connect(combo->lineEdit(), &QLineEdit::editingFinished, this, &KorAddUserClimateDialog::updateUI);
		connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged),
			this, &KorAddUserClimateDialog::currentIndexChanged);
	}
	// OK leads to the dialog's own slot and not straight to QDialog::accept(), so that a refused
	// path or a failed write does not close the dialog.
	connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &KorAddUserClimateDialog::accepted);
	connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}


KorAddUserClimateDialog::~KorAddUserClimateDialog() {
	// Frees only the form's structure of pointers; the widgets belong to the dialog as their Qt
	// parent.
	delete m_ui;
}


void KorAddUserClimateDialog::updateUI() {
	// The earlier entry goes first, so the tree holds one planned file at most, and none while the
	// name is empty.
	m_ui->widgetFileSelector->clearAdditionalFiles();
	const QString name = m_ui->lineEditFileName->text();
	if (!name.isEmpty())
		m_ui->widgetFileSelector->addAdditionalFile(name, categories());
}


void KorAddUserClimateDialog::climateFileChanged() {
	const QString fileName = m_ui->editClimatePath->filename();
	// Withdrawn before the read, so that an emptied chooser or a failed read leaves OK disabled.
	m_fileRead = false;
	m_ui->groupBoxNameCategory->setEnabled(false);
	m_ui->lineEditCity->clear();
	m_ui->lineEditCountry->clear();
	// clear() would emit textChanged and run updateOkButton() in the middle of the reset; it is
	// called once below instead.
	m_ui->lineEditFileName->blockSignals(true);
	m_ui->lineEditFileName->clear();
	m_ui->lineEditFileName->blockSignals(false);
	updateOkButton();
	// an emptied chooser leaves the target entry of the tree until the next update
	if (fileName.isEmpty())
		return;

	// start from an empty data set, so that nothing of a file read before reaches the new file
	m_climateData = WTX::ClimateDataLoader();
	try {
		m_climateData.readClimateData(ZEK::Path(fileName.toStdString()), false);
		// Reached only if the read did not throw.
		m_fileRead = true;
		m_ui->groupBoxNameCategory->setEnabled(true);
		m_ui->lineEditFileName->blockSignals(true);
		m_ui->lineEditFileName->setText(QFileInfo(fileName).fileName());
		m_ui->lineEditFileName->blockSignals(false);
		m_ui->lineEditCity->setText(QString::fromStdString(m_climateData.m_city));
		m_ui->lineEditCountry->setText(QString::fromStdString(m_climateData.m_country));
	}
	catch (ZEK::Exception & ex) {
		Panelo::Dialogs::critical(this, tr("Error while loading climate file"), QString::fromStdString(ex.what()));
		// The blocked signals keep the emptying of the chooser from starting this slot again.
		m_ui->editClimatePath->blockSignals(true);
		m_ui->editClimatePath->setFilename(QString());
		m_ui->editClimatePath->blockSignals(false);
	}
	// Both outcomes end here. After a failed read the name is empty, so OK stays disabled and
	// updateUI() removes the planned entry.
	updateOkButton();
	updateUI();
}


void KorAddUserClimateDialog::accepted() {
	const KorSettings * settings = KorSettings::instance();
	const QString userDbDir = settings != nullptr ? settings->directory(KorSettings::UserClimateDatabase) : QString();

	// The categories become directories in their order and the name comes last: "Europe",
	// "Germany" and "Berlin" give Europe/Germany/Berlin.c6b.
	ZEK::Path relativePath;
	bool plainNames = true;
	for (const QString & category : categories()) {
		// The conjunction keeps an earlier refusal, so one bad category is enough to stop the
		// write below.
		plainNames = plainNames && isPlainPathComponent(category);
		relativePath.appendPath(ZEK::Path(category.toStdString()));
	}
	const QString name = m_ui->lineEditFileName->text();
	plainNames = plainNames && isPlainPathComponent(name);
	relativePath.appendPath(ZEK::Path(name.toStdString()));
	if (relativePath.extension() != "c6b")
		relativePath.addExtension("c6b");

	// The directory is held apart from the file because it may have to be created. The condition
	// below reaches makePath() only after the checks of names and location, so a refused name
	// creates no directories.
	ZEK::Path targetDir(userDbDir.toStdString());
	targetDir.appendPath(relativePath.parentPath());
	ZEK::Path targetFile(userDbDir.toStdString());
	targetFile.appendPath(relativePath);
	const QString targetDirText = QString::fromStdString(targetDir.str());
	const QString targetFileText = QString::fromStdString(targetFile.str());

	// the file goes below the user database and nowhere else
	if (!plainNames || userDbDir.isEmpty() || !liesInside(targetFileText, userDbDir)
		|| !liesInside(targetDirText, userDbDir) || !(targetDir.exists() || targetDir.makePath()))
	{
		Panelo::Dialogs::critical(this, tr("Error while create climate"),
			tr("Cannot create climate path '%1'").arg(targetDirText));
		return;
	}

	try {
		m_climateData.writeClimateDataZEK(targetFile.str());
	}
	catch (ZEK::Exception & ex) {
		Panelo::Dialogs::critical(this, tr("Error while create climate"), QString::fromStdString(ex.what()));
		return;
	}
	ZEK::postMessage(tr("User climate data written '%1'.").arg(targetFileText).toStdString(),
		ZEK::MessageType::Progress, "", -1);
	// Reached only after the write went through, so callers can take Accepted as "file written".
	QDialog::accept();
}


// Covers a category picked from the list, where the line edit need not report a finished editing.
// The index is not needed, as categories() reads the texts.
void KorAddUserClimateDialog::currentIndexChanged(int /*index*/) {
	updateUI();
}


// Connected by its name through setupUi(); renaming the button or the slot would cut the
// connection without a compile error.
void KorAddUserClimateDialog::on_pushButtonUpdate_clicked() {
	updateUI();
}


void KorAddUserClimateDialog::updateOkButton() {
	// Categories are optional: without them the file goes directly into the database directory.
	m_ui->buttonBox->button(QDialogButtonBox::Ok)->setEnabled(m_fileRead && !m_ui->lineEditFileName->text().isEmpty());
}


QStringList KorAddUserClimateDialog::categories() const {
	QStringList texts;
	for (const QComboBox * combo : { m_ui->comboBoxCategory1, m_ui->comboBoxCategory2,
		 m_ui->comboBoxCategory3, m_ui->comboBoxCategory4 })
	{
		// Skipping an empty box closes the gap: "Europe" in the first and "Coast" in the third box
		// give Europe/Coast, two levels deep.
		if (!combo->currentText().isEmpty())
			texts << combo->currentText();
	}
	return texts;
}
