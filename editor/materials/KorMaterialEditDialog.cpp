/*
 * Runs the modal material editor around a KorMaterialEditWidget and decides how its edits get back
 * to disk. edit() and view() load a material into the reused dialog and set up the buttons. Apply
 * and Ok both go through save(), which leaves an unmodified file alone, else tries to merge the
 * edit into the existing text and falls back on writing the whole material. m_fileMaterial is the
 * "before" side of that merge, so it has to follow each load and each write of the file. m_saved
 * carries a successful Apply over to the return value of edit().
 */
#include "KorMaterialEditDialog.h"

#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <Panelo/Dialogs.h>

#include "KorMaterialSaveFailure.h"
#include <PORA/Material.h>
#include <PORA/MaterialTextMerge.h>
#include <ZEK/Exception.h>
#include <ZEK/SafeFileReplacement.h>

#include "KorGuiUtils.h"
#include "KorMaterialEditWidget.h"
#include "KorSettings.h"
#include "KorWebPage.h"

namespace {

/*! The canonical path (links and ".." resolved) of an existing path, else its cleaned absolute path. */
QString canonical(const QString & path) {
	const QFileInfo info(path);
	const QString c = info.canonicalFilePath();
	return c.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : c;
}

/*! True when the file lies below the directory (whole directory names compared), however either
	is reached: through symbolic links or "..". */
bool isBelow(const QString & filename, const QString & directory) {
	// An unset directory contains nothing; edit() passes empty strings when there are no settings,
	// and the file then counts as an ordinary one.
	if (directory.isEmpty())
		return false;
	QString dir = canonical(directory);
	// Without the closing slash "/db/mat" would also match "/db/materials/x.m6".
	if (!dir.endsWith('/'))
		dir += '/';
	// a file that does not exist yet: its directory decides
	const QFileInfo file(filename);
	// canonicalFilePath() is empty for a missing file, so links in its directory would stay
	// unresolved if the whole path were passed to canonical().
	const QString path = file.exists() ? canonical(filename) : canonical(file.absolutePath()) + "/" + file.fileName();
	return path.startsWith(dir);
}

} // namespace


KorMaterialEditDialog::KorMaterialEditDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorMaterialEditDialog");
	// Fallback size, replaced below when a screen is found.
	resize(927, 671);
	setWindowTitle(tr("Material editor"));
	QVBoxLayout * verticalLayout = new QVBoxLayout(this);
	verticalLayout->setObjectName("verticalLayout");
	m_widget = new KorMaterialEditWidget(this);
	m_widget->setObjectName("widgetMaterialEdit");
	verticalLayout->addWidget(m_widget);
	m_buttonBox = new QDialogButtonBox(Qt::Horizontal, this);
	m_buttonBox->setObjectName("buttonBox");
	m_buttonBox->setStandardButtons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help
		| QDialogButtonBox::Apply | QDialogButtonBox::Reset);
	verticalLayout->addWidget(m_buttonBox);
	// Ok closes only after a successful save (in on_buttonBox_clicked)
	connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
	// Connects on_buttonBox_clicked() through the object name "buttonBox"; renaming either one
	// silently cuts the buttons off, so the name has to be set before this call.
	QMetaObject::connectSlotsByName(this);

	// screenAt() gives null when no screen covers the origin of the desktop.
	const QScreen * screen = QGuiApplication::screenAt(QPoint(0, 0));
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	if (screen != nullptr) {
		const QSize size = screen->size();
		// 70 % of the screen in each direction, e.g. 1344 x 756 on a 1920 x 1080 screen.
		resize(static_cast<int>(std::lround(size.width() * 0.7)), static_cast<int>(std::lround(size.height() * 0.7)));
	}
}


KorMaterialEditDialog::~KorMaterialEditDialog() = default;


void KorMaterialEditDialog::setLanguage(const std::string & langId) {
	m_widget->setLanguage(langId, KorSettings::instance());
}


bool KorMaterialEditDialog::edit(const QString & filename, const PORA::Material & material) {
	m_filename = filename;
	m_saved = false;
	// The dialog is reused, so an earlier view() may have left it read-only. This must come before
	// the built-in check below, which disables Apply and Ok again.
	setReadOnly(false);
	m_widget->setMaterial(material);
	// Taken as the content of the file, so the caller has to pass the material as read from
	// filename; writeEdit() compares against it.
	m_fileMaterial = std::make_shared<const PORA::Material>(material);

	KorSettings * settings = KorSettings::instance();
	QString builtInDir;
	QString userDir;
	if (settings != nullptr) {
		builtInDir = settings->m_directories[KorSettings::MaterialDatabase];
		userDir = settings->m_directories[KorSettings::UserMaterialDatabase];
	}
	const QString name = QFileInfo(m_filename).fileName();
	if (!isBelow(m_filename, builtInDir)) {
		if (isBelow(m_filename, userDir) && settings != nullptr) {
			settings->showDoNotShowAgainMessage(this, "editing_user_material_file", tr("Editing material from user-database"),
				tr("You are editing a material that is located in the user material database. The changes will affect "
				   "all projects that use/reference this material file."));
		}
		m_buttonBox->button(QDialogButtonBox::Apply)->setEnabled(true);
		m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
		setWindowTitle(tr("Material editor - %1 ").arg(name));
	}
	else {
		// Only saving is blocked: the widget stays editable and Reset stays enabled.
		m_buttonBox->button(QDialogButtonBox::Apply)->setEnabled(false);
		m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
		setWindowTitle(tr("Material editor - %1 [read-only/built-in material]").arg(name));
		if (settings != nullptr) {
			settings->showDoNotShowAgainMessage(this, "readonly_material_file", tr("Read-only material"),
				tr("The selected material file is write-protected, since it is part of the built-in material database. "
				   "While you can inspect and even change properties of the material in the dialog, you may not save "
				   "the changes. If you intend to create a modified version of the material, duplicate the material first!"));
		}
	}

	if (Panelo::Dialogs::exec(*this) == QDialog::Accepted)
		return true;		// accepted only after a successful save
	// Cancel after an Apply: changes made since then are still in the widget, so the file is read
	// again and material() matches what was saved.
	if (m_saved)
		reload();
	return m_saved;
}


void KorMaterialEditDialog::view(const PORA::Material & material) {
	m_filename.clear();
	m_saved = false;
	setReadOnly(true);
	m_widget->setMaterial(material);
	Panelo::Dialogs::exec(*this);
}


PORA::Material KorMaterialEditDialog::material() const {
	// The controls are not read here; the result rests on the last updateMaterial(), run by save()
	// and by setMaterial().
	return m_widget->materialToSave();
}


void KorMaterialEditDialog::setReadOnly(bool readOnly) {
	m_widget->setReadOnly(readOnly);
	// Cancel and Help are left out, so a read-only dialog can still be closed.
	for (QDialogButtonBox::StandardButton b : { QDialogButtonBox::Ok, QDialogButtonBox::Apply, QDialogButtonBox::Reset })
		m_buttonBox->button(b)->setEnabled(!readOnly);
}


bool KorMaterialEditDialog::save() {
	// Must come first: isModified() and materialToSave() look at the stored material, not at the
	// controls.
	m_widget->updateMaterial();
	// nothing changed: the file stays exactly as it is
	if (!m_widget->isModified() && QFileInfo(m_filename).isFile()) {
		// Lets Ok close as after a real write. A file that no longer exists does not get here and
		// is written in full.
		m_saved = true;
		return true;
	}
	try {
		PORA::Material m = m_widget->materialToSave();
		m.m_filename = KorGuiUtils::toPath(m_filename);
		// Whatever the reason for a refused merge, the complete material is written instead; an
		// exception from that write is reported below.
		if (!writeEdit(m))
			m.write(KorGuiUtils::toPath(m_filename), false, false);
		// The next Apply compares against this state. After a failure neither this nor m_saved
		// changes, so an earlier successful Apply still counts.
		m_fileMaterial = std::make_shared<const PORA::Material>(m);
		m_saved = true;
		return true;
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		Panelo::Dialogs::critical(this, tr("Error saving file"), KorMaterialSaveFailure::text(m_filename, ex));
		return false;
	}
}


bool KorMaterialEditDialog::writeEdit(const PORA::Material & edited) const {
	const char * const FUNC_ID = "[KorMaterialEditDialog::writeEdit]";
	const ZEK::Path path = KorGuiUtils::toPath(m_filename);
	if (m_fileMaterial == nullptr || path.extension() != "m6" || !QFileInfo(m_filename).isFile())
		return false;
	std::string fileText;
	{
		// Binary mode keeps the line ends as they are, and the block closes the file before it
		// gets replaced.
		std::ifstream in(path.str(), std::ios::binary);
		std::ostringstream strm;
		strm << in.rdbuf();
		if (!in)
			return false;
		fileText = strm.str();
	}
	// only the text form (with its header) is edited in place
	if (fileText.compare(0, 4, "K6MA") != 0)
		return false;
	// Both materials go through the same writer, so their texts differ only where the materials
	// do. The classic locale keeps a global locale from changing decimal points or grouping
	// digits.
	const auto writtenText = [](const PORA::Material & material) {
		PORA::Material copy = material;
		std::ostringstream strm;
		strm.imbue(std::locale::classic());
		copy.writeASCII(strm, 0, false);
		return strm.str();
	};
	const std::string before = writtenText(*m_fileMaterial);
	const std::string after = writtenText(edited);
	const std::string merged = PORA::mergeEditedMaterialText(fileText, before, after);
	if (merged.empty())
		return false;
	try {
		ZEK::SafeFileReplacement replacement(path);
		{
			std::ostream & out = replacement.open(FUNC_ID);
			out << merged;
			// Flushing brings a write error, such as a full disk, to light before fail() is asked.
			// Each return ahead of commit() leaves the job to the full write in save().
			out.flush();
			if (out.fail())
				return false;
		}
		// the edited file must read as the edited material, else the whole material is written
		PORA::Material check;
		check.read(replacement.createTemporary(FUNC_ID));
		if (writtenText(check) != after)
			return false;
		replacement.commit(FUNC_ID);
	}
	catch (ZEK::Exception &) {
		// Not reported here, because save() goes on with the full write, which reports its own
		// failure.
		return false;
	}
	return true;
}


void KorMaterialEditDialog::reload() {
	try {
		// Read into a local object first: when reading throws, the widget and m_fileMaterial keep
		// their state.
		PORA::Material m;
		m.read(KorGuiUtils::toPath(m_filename));
		m_widget->setMaterial(m);
		m_fileMaterial = std::make_shared<const PORA::Material>(m);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
	}
}


void KorMaterialEditDialog::on_buttonBox_clicked(QAbstractButton * button) {
	// Cancel falls to the default branch; the rejected() connection made in the constructor closes
	// the dialog.
	switch (m_buttonBox->standardButton(button)) {
		case QDialogButtonBox::Apply:
			save();
			break;
		case QDialogButtonBox::Ok:
			if (save())
				accept();
			break;
		case QDialogButtonBox::Reset:
			// Reset goes back to the file as it is now, so after an Apply it restores the applied
			// state and not the one at opening.
			if (Panelo::Dialogs::questionWithButtons(this, QString(), tr("Read material file and restore dialog to "
				"original values (this will overwrite all changes made in the dialog)?"),
				QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton) != QMessageBox::No)
			{
				reload();
			}
			break;
		case QDialogButtonBox::Help:
			KorWebPage::open(this, KorSettings::URLHelper_MaterialEdit);
			break;
		default:
			break;
	}
}
