/*
 * Asks for a file name and writes the given materials as a semicolon-separated list, one line per
 * material. setMaterials() supplies the entries, the dialog collects the name, and
 * exportMaterials() then builds the text with listText() and replaces the file. Accepting the
 * dialog does not write anything by itself. Failures during the export are reported to the user
 * there, so the caller only gets true or false.
 */
#include "KorMaterialListExportDialog.h"

#include <iterator>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTextCodec>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>

#include <Panelo/Dialogs.h>

#include "KorMaterialSaveFailure.h"
#include <ZEK/Exception.h>
#include <ZEK/SafeFileReplacement.h>

#include "KorGuiUtils.h"
#include "KorMaterialDBEntry.h"
#include "KorRunningSolverCheck.h"
#include "KorSettings.h"

namespace {

/*! A text field of the list: in double quotes with inner quotes doubled; a text that a
	spreadsheet would take for a formula gets a leading apostrophe. */
QString quoted(QString text) {
	if (!text.isEmpty() && QString("=+-@").contains(text.front()))
		text.prepend('\'');
	// Comes after the apostrophe and before the outer quotes, which must not be doubled
	// themselves. The text =A1 ends up as "'=A1", and 5" pipe as "5"" pipe".
	text.replace('"', "\"\"");
	return '"' + text + '"';
}

QString languageText(const ZEK::MultiLanguageString & text, const std::string & langId) {
	return QString::fromStdString(text.string(langId, false));
}

/*! The file path without extension, cut before the last "_" of the file name (the number that
	database files carry): /db/my_db/brick_2015.m6 gives /db/my_db/brick. */
QString baseName(const PORA::Material & m) {
	const QString path = QString::fromStdString(m.m_filename.str());
	const QFileInfo info(path);
	QString name = info.completeBaseName();
	// Searched in the file name only, so an underscore in a directory does no harm. A name without
	// one stays whole, and brick_old_2015 becomes brick_old.
	const int underscore = name.lastIndexOf('_');
	if (underscore != -1)
		name.truncate(underscore);
	const QString dir = path.left(path.length() - info.fileName().length());
	return dir + name;
}

// A parameter that was not given leaves a blank instead of a number, and its column is still
// closed. The terminator is passed in because the sd value ends the line and the others end a
// field.
void writeOptional(QTextStream & out, const ZEK::Parameter & p, const char * end) {
	if (p.name.empty())
		out << ' ' << end;
	else
		out << p.value << end;
}

} // namespace


KorMaterialListExportDialog::KorMaterialListExportDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorMaterialListExportDialog");
	setWindowTitle(tr("Export ov visible materials"));
	resize(400, 300);
	QVBoxLayout * layout = new QVBoxLayout(this);
	QLabel * label = new QLabel(tr("Name of the export file (*.csv)"), this);
	label->setObjectName("label");
	layout->addWidget(label);
	QHBoxLayout * fileRow = new QHBoxLayout;
	m_lineEdit = new QLineEdit(this);
	m_lineEdit->setObjectName("lineEdit");
	QToolButton * toolButton = new QToolButton(this);
	toolButton->setObjectName("toolButton");
	toolButton->setText("...");
	fileRow->addWidget(m_lineEdit);
	fileRow->addWidget(toolButton);
	layout->addLayout(fileRow);
	QGroupBox * groupBox = new QGroupBox(tr("Parameter for export"), this);
	groupBox->setObjectName("groupBox");
	QVBoxLayout * groupLayout = new QVBoxLayout(groupBox);
	QCheckBox * base = new QCheckBox(tr("Base parameter"), groupBox);
	base->setObjectName("checkBoxBaseParameter");
	// Ticked and locked, because the base parameters are written in any case; the state of the box
	// is not read.
	base->setChecked(true);
	base->setEnabled(false);
	groupLayout->addWidget(base);
	groupLayout->addStretch(1);
	layout->addWidget(groupBox, 1);
	QDialogButtonBox * buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
	buttonBox->setObjectName("buttonBox");
	layout->addWidget(buttonBox);
	connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
	connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
	// Connects the button to on_toolButton_clicked() by its object name. This has to follow the
	// creation and naming of the children, and renaming "toolButton" would cut the connection
	// without a build error.
	QMetaObject::connectSlotsByName(this);
}


// Copies the pointers only. The entries have to stay alive until exportMaterials() has run.
void KorMaterialListExportDialog::setMaterials(const std::vector<const KorMaterialDBEntry *> & materials) {
	m_materials = materials;
}


void KorMaterialListExportDialog::on_toolButton_clicked() {
	const QString file = Panelo::Dialogs::getSaveFileName(nullptr, tr("Save File"), "MaterialDB.csv",
		tr("Material List (*.csv)"), KorGuiUtils::fileDialogOptions());
	// Whatever the file dialog returns replaces the field, so an empty name clears it and
	// exportMaterials() then writes nothing.
	m_lineEdit->setText(file);
}


QString KorMaterialListExportDialog::listText(const std::vector<const KorMaterialDBEntry *> & materials,
											  const std::string & langId)
{
	QString text;
	QTextStream out(&text);
	// The 19 headers have to stay in the order in which the loop below writes the values, since
	// nothing else ties a column to its header.
	const char * const HEADERS[] = { "MaterialID", "AquisitionID", "BaseName", "Name", "Laboratory",
		"Producer", "Product ID", "Comments", "First category", "Density", "HeatCapacity", "Lambda",
		"Mew", "Aw", "Kleff", "Theta80", "ThetaPor", "ThetaEff", "sd value" };
	for (size_t i = 0; i < std::size(HEADERS); ++i)
		out << tr(HEADERS[i]) << (i + 1 < std::size(HEADERS) ? ";" : "\n");

	using M = PORA::Material;
	for (const KorMaterialDBEntry * entry : materials) {
		const M & m = entry->material();
		const PORA::MaterialIdentification & id = m.m_identification;
		const int category = id.m_category.m_categories[0];
		// Numbers use the stream's defaults: a decimal point in every language and six significant
		// digits, so 1234567.0 appears as 1.23457e+06. Semicolons in the comments become colons,
		// which keeps the columns intact even for a reader that ignores quotes. A category of 3 is
		// written as 2.
		out << static_cast<unsigned int>(m.m_ID) << ';'
			<< id.m_aquisitionID << ';'
			<< quoted(baseName(m)) << ';'
			<< quoted(languageText(id.m_name, langId)) << ';'
			<< quoted(languageText(id.m_laboratory, langId)) << ';'
			<< quoted(languageText(id.m_producer, langId)) << ';'
			<< quoted(languageText(id.m_productID, langId)) << ';'
			<< quoted(languageText(id.m_comments, langId).replace(';', ':')) << ';'
			// no category is written as -1, not as the largest unsigned number
			<< (category > 0 ? category - 1 : -1) << ';'
			<< m.m_paraStorage[M::MP_RHO].value << ';'
			<< m.m_paraStorage[M::MP_CE].value << ';'
			<< m.m_paraTransport[M::MP_LAMBDA].value << ';'
			<< m.m_paraTransport[M::MP_MEW].value << ';'
			<< m.m_paraTransport[M::MP_AW].value << ';';
		writeOptional(out, m.m_paraTransport[M::MP_KLEFF], ";");
		out << m.m_paraStorage[M::MP_THETA_80].value << ';';
		writeOptional(out, m.m_paraStorage[M::MP_THETA_POR], ";");
		out << m.m_paraStorage[M::MP_THETA_EFF].value << ';';
		writeOptional(out, m.m_paraTransport[M::MP_SD], "\n");
	}
	out.flush();
	return text;
}


bool KorMaterialListExportDialog::exportMaterials() {
	const QString fileName = m_lineEdit->text();
	// The one failure without a message: no name means that there is nothing to do.
	if (fileName.isEmpty())
		return false;
	// nothing is written where a running solver keeps its files
	const QString running = KorRunningSolverCheck::runningSolverAt(fileName);
	if (!running.isEmpty()) {
		Panelo::Dialogs::critical(nullptr, tr("Cannot write file"), running);
		return false;
	}
	// Without a settings object the language texts are taken in English.
	const std::string langId = KorSettings::instance() != nullptr
			? KorSettings::instance()->m_langId.toStdString() : std::string("en");
	// an old list is replaced only by a completely written new one
	QString reason;
	try {
		// in the encoding a text stream on the file used: the system's
		const QByteArray bytes = QTextCodec::codecForLocale()->fromUnicode(listText(m_materials, langId));
		ZEK::SafeFileReplacement::replace(KorGuiUtils::toPath(fileName),
			std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())), "[KorMaterialListExportDialog::exportMaterials]");
	}
	catch (ZEK::Exception & ex) {
		// the file and what the system said
		reason = KorMaterialSaveFailure::reason(ex);
		// An empty reason counts as success below, so a failure that brings no text of its own
		// needs this general one. Otherwise the function would return true although nothing was
		// written.
		if (reason.isEmpty())
			reason = tr("Cannot write file '%1'.").arg(fileName);
	}
	if (!reason.isEmpty()) {
		Panelo::Dialogs::critical(nullptr, tr("Cannot write file"), reason);
		return false;
	}
	return true;
}
