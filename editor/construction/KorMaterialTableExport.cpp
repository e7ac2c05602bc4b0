#include "KorMaterialTableExport.h"

#include <exception>

#include <QClipboard>
#include <QGuiApplication>
#include <QLocale>

#include <KORVINA/MaterialReference.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <PORA/Material.h>
#include <ZEK/Exception.h>
#include <ZEK/Parameter.h>
#include <ZEK/Path.h>
#include <ZEK/Unit.h>

#include "KorProjectHandler.h"

namespace {

const char * const HEADER_FIELDS[] = { "Name", "Density", "Lambda", "HeatCapacity", "My", "Theta80",
	"ThetaEff", "ThetaPor", "Aw", "Kleff" };
const int FIELD_COUNT = 10;

/*! Six significant digits in the program's number locale; thousands are never grouped. */
QString numberText(double value) {
	QLocale locale;
	locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
	return locale.toString(value, 'g', 6);
}

/*! The value in the target unit, or in the unit it was given with when the target is null;
	"No" when the parameter is not set. Throws when the unit cannot be converted. */
QString valueText(const ZEK::Parameter & p, const char * unit) {
	if (p.name.empty())
		return QStringLiteral("No");
	return numberText(unit != nullptr ? p.get_value(ZEK::Unit(unit)) : p.get_value());
}

/*! The line of a readable material (without the line feed). Throws for unreadable files. */
QString materialLine(const ZEK::Path & path, QChar separator) {
	PORA::Material m;
	m.read(path);
	typedef PORA::Material M;
	// the English name, else the language-independent one
	const QString name = QString::fromStdString(m.m_identification.m_name.string("en", true));
	const QString fields[FIELD_COUNT] = {
		KorMaterialTableExport::quoted(name),
		valueText(m.m_paraStorage[M::MP_RHO], "kg/m3"),
		valueText(m.m_paraTransport[M::MP_LAMBDA], "W/mK"),
		valueText(m.m_paraStorage[M::MP_CE], nullptr),
		valueText(m.m_paraTransport[M::MP_MEW], nullptr),
		valueText(m.m_paraStorage[M::MP_THETA_80], "m3/m3"),
		valueText(m.m_paraStorage[M::MP_THETA_EFF], "m3/m3"),
		valueText(m.m_paraStorage[M::MP_THETA_POR], "m3/m3"),
		valueText(m.m_paraTransport[M::MP_AW], nullptr),
		valueText(m.m_paraTransport[M::MP_KLEFF], nullptr)
	};
	QStringList line;
	for (const QString & f : fields)
		line << f;
	return line.join(separator);
}

} // namespace


QString KorMaterialTableExport::quoted(QString text) {
	if (!text.isEmpty() && QStringLiteral("=+-@").contains(text.front()))
		text.prepend('\'');
	text.replace('"', QStringLiteral("\"\""));
	return '"' + text + '"';
}


QString KorMaterialTableExport::tableText(const std::vector<KORVINA::MaterialReference> & references,
	QChar separator)
{
	QStringList header;
	for (const char * field : HEADER_FIELDS)
		header << QString::fromLatin1(field);
	QString text = header.join(separator) + '\n';

	const KorProjectHandler * handler = KorProjectHandler::instance();
	for (const KORVINA::MaterialReference & ref : references) {
		ZEK::Path path;
		try {
			path = handler != nullptr ? handler->replacePathPlaceholders(ref.m_filename) : ref.m_filename;
		}
		catch (ZEK::Exception &) {
			continue;	// a placeholder without value: no file to describe, as for a missing one
		}
		// references to missing files are left out without a word
		if (!path.isValid() || !path.exists())
			continue;
		try {
			text += materialLine(path, separator) + '\n';
		}
		catch (std::exception &) {
			// the path and "Not valid", padded to the ten fields of every line
			text += quoted(QString::fromStdString(path.str())) + separator + QStringLiteral("Not valid")
				+ QString(FIELD_COUNT - 2, separator) + '\n';
		}
	}
	return text;
}


void KorMaterialTableExport::copyProjectTableToClipboard(QWidget * parent, QChar separator) {
	const KorProjectHandler * handler = KorProjectHandler::instance();
	std::vector<KORVINA::MaterialReference> references;
	if (handler != nullptr && handler->isValid())
		references = handler->project().m_materials.m_materials;
	QGuiApplication::clipboard()->setText(tableText(references, separator));
	Panelo::Dialogs::information(parent, QString(), tr("Material information send to clipboard."));
}
