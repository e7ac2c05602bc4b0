#include "KorMaterialEditDialog.h"

#include <cmath>

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <Panelo/Dialogs.h>
#include <PORA/Material.h>
#include <ZEK/Exception.h>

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
	if (directory.isEmpty())
		return false;
	QString dir = canonical(directory);
	if (!dir.endsWith('/'))
		dir += '/';
	// a file that does not exist yet: its directory decides
	const QFileInfo file(filename);
	const QString path = file.exists() ? canonical(filename) : canonical(file.absolutePath()) + "/" + file.fileName();
	return path.startsWith(dir);
}

} // namespace


KorMaterialEditDialog::KorMaterialEditDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorMaterialEditDialog");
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
	QMetaObject::connectSlotsByName(this);

	const QScreen * screen = QGuiApplication::screenAt(QPoint(0, 0));
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	if (screen != nullptr) {
		const QSize size = screen->size();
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
	setReadOnly(false);
	m_widget->setMaterial(material);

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
	return m_widget->materialToSave();
}


void KorMaterialEditDialog::setReadOnly(bool readOnly) {
	m_widget->setReadOnly(readOnly);
	for (QDialogButtonBox::StandardButton b : { QDialogButtonBox::Ok, QDialogButtonBox::Apply, QDialogButtonBox::Reset })
		m_buttonBox->button(b)->setEnabled(!readOnly);
}


bool KorMaterialEditDialog::save() {
	m_widget->updateMaterial();
	// nothing changed: the file stays exactly as it is
	if (!m_widget->isModified() && QFileInfo(m_filename).isFile()) {
		m_saved = true;
		return true;
	}
	try {
		PORA::Material m = m_widget->materialToSave();
		m.m_filename = KorGuiUtils::toPath(m_filename);
		m.write(KorGuiUtils::toPath(m_filename), false, false);
		m_saved = true;
		return true;
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
		Panelo::Dialogs::critical(this, tr("Error saving file"), tr("Could not save material file '%1'.").arg(m_filename));
		return false;
	}
}


void KorMaterialEditDialog::reload() {
	try {
		PORA::Material m;
		m.read(KorGuiUtils::toPath(m_filename));
		m_widget->setMaterial(m);
	}
	catch (ZEK::Exception & ex) {
		ex.writeMessageStack();
	}
}


void KorMaterialEditDialog::on_buttonBox_clicked(QAbstractButton * button) {
	switch (m_buttonBox->standardButton(button)) {
		case QDialogButtonBox::Apply:
			save();
			break;
		case QDialogButtonBox::Ok:
			if (save())
				accept();
			break;
		case QDialogButtonBox::Reset:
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
