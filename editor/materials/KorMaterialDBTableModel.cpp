/*
 * Presents the built-in and the user materials held by KorSettings as one flat, read-only table,
 * built-in rows first. The model keeps no copy of the entries: entry() maps a row number to one of
 * the two lists at every access. What it does keep, the icons and the set of project materials, is
 * stored by row number, so update() has to run again whenever the lists change. data() hands out
 * display texts and raw values under separate roles, and the static functions serve the filter
 * proxy as well.
 */
#include "KorMaterialDBTableModel.h"

#include <algorithm>

#include <QBrush>
#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QPainter>

#include <KORVINA/Project.h>
#include <PORA/MaterialCheckEntry.h>

#include "KeywordListQt.h"
#include "KorMaterialDBEntry.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace {

// Indexed by column number, so the order here must follow the column enumeration.
const char * const COLUMN_KEYS[KorMaterialDBTableModel::NUM_Columns] = {
	"Col_ID", "Col_Parametrization", "Col_Name", "Col_Category", "Col_Producer", "Col_ProductID",
	"Col_Cet", "Col_LambdaDesign", "Col_Mew", "Col_W80", "Col_WSat", "Col_Aw", "Col_FilePath"
};

/*! The bars of the parametrization icon: flag, left edge, colour. */
struct IconBar {
	// Bit of parametrizationFlags() that switches the bar on.
	int			flag;
	int			x;
	const char *color;
};
// Each bar is 6 pixels wide, so all four need an icon width of 24. Flags 5 (1 + 4) paint the bars
// at 0 and 6.
const IconBar ICON_BARS[] = {
	{ 1, 0, "#e00000" },	// thermal transport
	{ 4, 6, "#0000d5" },	// liquid water transport
	{ 2, 12, "#5e8deb" },	// vapour diffusion
	{ 8, 18, "#aecccc" },	// air transport
};

const ZEK::Parameter & storage(const PORA::Material & m, PORA::Material::ParaStorage p) {
	return m.m_paraStorage[p];
}

const ZEK::Parameter & transport(const PORA::Material & m, PORA::Material::ParaTransport p) {
	return m.m_paraTransport[p];
}

// An empty name is the mark of a parameter without a value; its number must not be shown or sorted
// by.
bool isSet(const ZEK::Parameter & p) {
	return !p.name.empty();
}

/*! "%L1" with the given decimals, or no value for a parameter that is not set. */
QVariant formatted(const ZEK::Parameter & p, int decimals, double factor = 1) {
	if (!isSet(p))
		return QVariant();
	return QString("%L1").arg(p.value * factor, 0, 'f', decimals);
}

// Raw value for sorting, without the rounding and scaling that formatted() applies.
QVariant userValue(const ZEK::Parameter & p) {
	return isSet(p) ? QVariant(p.value) : QVariant();
}

/*! The text of a multi-language string in the language, English when it has none for it. */
QString languageText(const ZEK::MultiLanguageString & text, const std::string & langId) {
	const std::string lang = text.hasLanguage(langId) ? langId : std::string("en");
	return QString::fromStdString(text.string(lang, true));
}

} // namespace


KorMaterialDBTableModel::KorMaterialDBTableModel(QObject * parent) :
	QAbstractTableModel(parent)
{
	// Only values above 0 count as references in similarityFlags(), so -1 means not given.
	m_referenceValues.fill(-1);
}


// With 100 built-in materials, row 102 is user entry 2. The row must lie within rowCount(), as no
// check is made here. The reference points into a settings list and must not be kept beyond a
// change of that list.
const KorMaterialDBEntry & KorMaterialDBTableModel::entry(int row) {
	const KorSettings & s = *KorSettings::instance();
	const int builtIn = static_cast<int>(s.m_dbMaterials.size());
	return row < builtIn ? s.m_dbMaterials[static_cast<size_t>(row)]
						 : s.m_userDbMaterials[static_cast<size_t>(row - builtIn)];
}


// m_useInstead is -1 for a removed material and the ID of the successor for a replaced one; 0
// means the material is current.
bool KorMaterialDBTableModel::isDeprecated(const KorMaterialDBEntry & entry) {
	const int useInstead = entry.material().m_identification.m_useInstead;
	return useInstead == -1 || useInstead > 0;
}


bool KorMaterialDBTableModel::isUserRow(int row) {
	return row >= static_cast<int>(KorSettings::instance()->m_dbMaterials.size());
}


int KorMaterialDBTableModel::rowCount(const QModelIndex & parent) const {
	// A table has no child rows, so any valid parent gets 0.
	if (parent.isValid())
		return 0;
	const KorSettings & s = *KorSettings::instance();
	return static_cast<int>(s.m_dbMaterials.size() + s.m_userDbMaterials.size());
}


int KorMaterialDBTableModel::columnCount(const QModelIndex & parent) const {
	return parent.isValid() ? 0 : NUM_Columns;
}


// Untranslated column names that stay the same in every language, unlike the titles from
// headerData(); empty for a number out of range.
QString KorMaterialDBTableModel::columnKey(int column) {
	if (column < 0 || column >= NUM_Columns)
		return QString();
	return COLUMN_KEYS[column];
}


QVariant KorMaterialDBTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
	if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
		return QVariant();
	switch (section) {
		case Col_ID				: return tr("ID");
		case Col_Name			: return tr("Name");
		case Col_Category		: return tr("Category");
		case Col_Producer		: return tr("Producer");
		// This column carries the density (MP_RHO) in title, text and raw value, whatever its
		// identifier says.
		case Col_ProductID		: return tr("Rho [kg/m3]");
		case Col_Cet			: return tr("cp [J/kgK]");
		case Col_LambdaDesign	: return tr("Lambda [W/mK]");
		case Col_Mew			: return tr("µ [---]");
		case Col_W80			: return tr("W80 [kg/m3]");
		case Col_WSat			: return tr("WSat [kg/m3]");
		case Col_Aw				: return tr("Aw [kg/m2s05]");
		case Col_FilePath		: return tr("Material file path");
		default					: return QVariant();
	}
}


QVariant KorMaterialDBTableModel::data(const QModelIndex & index, int role) const {
	// entry() does not check its row, so an index left over from a longer list has to be stopped
	// here.
	if (!index.isValid() || index.row() >= rowCount() || index.column() >= NUM_Columns)
		return QVariant();
	const int row = index.row();
	const int column = index.column();
	const KorMaterialDBEntry & e = entry(row);
	const PORA::Material & m = e.material();
	switch (role) {
		case Qt::DisplayRole:
			return displayData(e, row, column);
		case Qt::DecorationRole:
			// The icons exist only after updateIcons() has run; until then, or for rows added
			// since, the cell stays without one.
			if (column == Col_Parametrization && row < static_cast<int>(m_parametrizationIcons.size()))
				return m_parametrizationIcons[static_cast<size_t>(row)];
			return QVariant();
		case Qt::FontRole:
			// Bold for project materials takes precedence, so a removed material that the project
			// uses is not struck out. A replaced material gets no strike-out, only the grey text.
			if (m_materialsInProject.count(row) != 0) {
				QFont f;
				f.setWeight(QFont::Bold);
				return f;
			}
			if (m.m_identification.m_useInstead == -1) {
				QFont f;
				f.setStrikeOut(true);
				return f;
			}
			return QVariant();
		case Qt::TextAlignmentRole:
			if (column == Col_Name || column == Col_Category || column == Col_Producer || column == Col_FilePath)
				return QVariant();
			return int(Qt::AlignRight);
		case Qt::BackgroundRole:
			if (m_similarityThreshold >= 0 && m_similarityFlags > 0) {
				const double dev = deviation(e, m_referenceValues, m_similarityFlags);
				// lighter(100) leaves the colour as it is, and larger factors fade it. At
				// threshold 0.25, deviation 0 gives 100 and deviation 0.25 gives 0.25 * 400 / 0.5
				// + 100 = 300. The lower bound of 0.5 prevents a division by zero and keeps small
				// thresholds from fading too steeply.
				const int factor = static_cast<int>(dev * 400 / std::max(m_similarityThreshold, 0.5) + 100);
				return QBrush(QColor("palegreen").lighter(factor));
			}
			return QVariant();
		case Qt::ForegroundRole:
			if (isDeprecated(e))
				return QBrush(Qt::gray);
			return QVariant();
		case Qt::UserRole:
			return userData(e, column);
		case Qt::UserRole + 1:
		case Qt::UserRole + 2:
			// Roles UserRole + 1 and + 2 deliver the second and third category, which the proxy's
			// acceptsCategory() reads along with the first from UserRole.
			if (column == Col_Category)
				return m.m_identification.m_category.m_categories[role - Qt::UserRole];
			return QVariant();
		default:
			return QVariant();
	}
}


QVariant KorMaterialDBTableModel::displayData(const KorMaterialDBEntry & e, int row, int column) const {
	const PORA::Material & m = e.material();
	switch (column) {
		case Col_ID:
			return QString("%1").arg(m.m_ID);
		case Col_Name: {
			QString name = languageText(m.m_identification.m_name, m_langId);
			const int useInstead = m.m_identification.m_useInstead;
			if (useInstead > 0)
				name += tr(" - replaced by material with ID %1").arg(useInstead);
			else if (useInstead == -1)
				name += tr(" - removed");
			return name;
		}
		case Col_Category:
			return KeywordListQt::materialDescription("MaterialCategory::CategoryID",
													  m.m_identification.m_category.m_categories[0]);
		case Col_Producer:
			return languageText(m.m_identification.m_producer, m_langId);
		case Col_ProductID:
			return formatted(storage(m, PORA::Material::MP_RHO), 1);
		case Col_Cet:
			return formatted(storage(m, PORA::Material::MP_CE), 1);
		case Col_LambdaDesign: {
			const ZEK::Parameter & lambda = transport(m, PORA::Material::MP_LAMBDA);
			const ZEK::Parameter & design = transport(m, PORA::Material::MP_LAMBDA_DESIGN);
			// Either half may be missing on its own, giving for instance "0.040/---".
			const QString first = isSet(lambda) ? QString::number(lambda.value, 'f', 3) : QString("---");
			const QString second = isSet(design) ? QString::number(design.value, 'f', 3) : QString("---");
			return first + "/" + second;
		}
		case Col_Mew:
			return formatted(transport(m, PORA::Material::MP_MEW), 1);
		case Col_W80:
			// The factor 1000 turns the stored value into the kg/m3 of the column title: 0.05
			// shows as 50.0.
			return formatted(storage(m, PORA::Material::MP_THETA_80), 1, 1000);
		case Col_WSat:
			return formatted(storage(m, PORA::Material::MP_THETA_EFF), 1, 1000);
		case Col_Aw:
			return formatted(transport(m, PORA::Material::MP_AW), 3);
		case Col_FilePath: {
			const KorSettings & s = *KorSettings::instance();
			// The row decides which database directory the path is made relative to; the same type
			// supplies the placeholder, so the two have to match.
			const int type = isUserRow(row) ? KorSettings::UserMaterialDatabase : KorSettings::MaterialDatabase;
			const ZEK::Path directory(s.directory(type).toStdString());
			const ZEK::Path relative = m.m_filename.relativePath(directory);
			return QFileInfo(QString("${%1}/%2").arg(KorSettings::PLACEHOLDER_NAMES[type],
													 QString::fromStdString(relative.str()))).filePath();
		}
		default:
			return QVariant();
	}
}


// Values for Qt::UserRole, which the proxy sorts numeric columns by. Saturation values stay
// unscaled here, which leaves their order unchanged, and Col_LambdaDesign sorts by its first
// number, MP_LAMBDA, alone.
QVariant KorMaterialDBTableModel::userData(const KorMaterialDBEntry & e, int column) const {
	const PORA::Material & m = e.material();
	switch (column) {
		case Col_ID					: return static_cast<unsigned int>(m.m_ID);
		case Col_Parametrization	: return static_cast<unsigned int>(m.parametrizationFlags());
		case Col_Name				: return QString::fromStdString(m.m_identification.m_name.string(m_langId, true));
		case Col_Category			: return m.m_identification.m_category.m_categories[0];
		case Col_Producer			: return QString::fromStdString(m.m_identification.m_producer.string(m_langId, true));
		case Col_ProductID			: return userValue(storage(m, PORA::Material::MP_RHO));
		case Col_Cet				: return userValue(storage(m, PORA::Material::MP_CE));
		case Col_LambdaDesign		: return userValue(transport(m, PORA::Material::MP_LAMBDA));
		case Col_Mew				: return userValue(transport(m, PORA::Material::MP_MEW));
		case Col_W80				: return userValue(storage(m, PORA::Material::MP_THETA_80));
		case Col_WSat				: return userValue(storage(m, PORA::Material::MP_THETA_EFF));
		case Col_Aw					: return userValue(transport(m, PORA::Material::MP_AW));
		default						: return QVariant();
	}
}


void KorMaterialDBTableModel::setLangId(const std::string & langId) {
	beginResetModel();
	m_langId = langId;
	endResetModel();
}


// Paints one icon per row in row order, so that data() can index them by row. Nothing is signalled
// here; update() wraps the call in a reset.
void KorMaterialDBTableModel::updateIcons(int width, int height) {
	m_parametrizationIcons.clear();
	const int rows = rowCount();
	m_parametrizationIcons.reserve(static_cast<size_t>(rows));
	for (int row = 0; row < rows; ++row) {
		QPixmap icon(width, height);
		// A new pixmap has undefined content, so it is made fully transparent before the bars are
		// drawn.
		icon.fill(QColor(255, 255, 255, 0));
		QPainter p(&icon);
		p.setPen(Qt::NoPen);
		const int flags = entry(row).material().parametrizationFlags();
		for (const IconBar & bar : ICON_BARS)
			if (flags & bar.flag)
				p.fillRect(QRect(bar.x, 0, 6, height), QColor(bar.color));
		// Painting has to end before the pixmap is copied into the list.
		p.end();
		m_parametrizationIcons.push_back(icon);
	}
}


void KorMaterialDBTableModel::updateMaterialsInProject() {
	m_materialsInProject.clear();
	const KorProjectHandler * handler = KorProjectHandler::instance();
	// Without a valid project the set stays empty, and no row is shown in bold.
	if (handler == nullptr || !handler->isValid())
		return;
	const KorSettings & s = *KorSettings::instance();
	const int builtIn = static_cast<int>(s.m_dbMaterials.size());
	for (const KORVINA::MaterialReference & ref : handler->project().m_materials.m_materials) {
		const std::string placeholder = ref.m_filename.placeholderName();
		const std::string fileName = ref.m_filename.filename().str();
		const std::vector<KorMaterialDBEntry> * list = nullptr;
		int offset = 0;
		// The placeholder of the reference tells which database to search; references with another
		// placeholder belong to no row and are skipped.
		if (placeholder == KorSettings::PLACEHOLDER_NAMES[KorSettings::MaterialDatabase])
			list = &s.m_dbMaterials;
		else if (placeholder == KorSettings::PLACEHOLDER_NAMES[KorSettings::UserMaterialDatabase]) {
			list = &s.m_userDbMaterials;
			offset = builtIn;
		}
		if (list == nullptr)
			continue;
		for (size_t i = 0; i < list->size(); ++i) {
			// Only the file name is compared, not the directory, and the first match wins.
			if ((*list)[i].material().m_filename.filename().str() == fileName) {
				// Positions in the user list are shifted by the built-in count to give table rows:
				// with 100 built-in materials, user entry 2 becomes row 102.
				m_materialsInProject.insert(offset + static_cast<int>(i));
				break;
			}
		}
	}
}


void KorMaterialDBTableModel::update(int width, int height) {
	// Both helpers change what data() returns without telling the views, so they run inside one
	// reset.
	beginResetModel();
	updateIcons(width, height);
	updateMaterialsInProject();
	endResetModel();
}


// Adds a single row without searching the project again. It expects a row of this model, not of
// the proxy, and signals the whole row because the bold font applies to all columns.
void KorMaterialDBTableModel::markMaterialInProject(int row) {
	m_materialsInProject.insert(row);
	emit dataChanged(index(row, 0), index(row, NUM_Columns - 1));
}


// Sets the values for the green shading only; the proxy keeps its own for filtering and sorting,
// so both need the same ones. No signal is sent, so new shades appear when a view next asks for
// the data.
void KorMaterialDBTableModel::setSimilarity(const ReferenceValues & referenceValues, double threshold) {
	m_referenceValues = referenceValues;
	m_similarityThreshold = threshold;
	m_similarityFlags = similarityFlags(referenceValues);
}


int KorMaterialDBTableModel::similarityFlags(const ReferenceValues & referenceValues) {
	int flags = 0;
	for (size_t i = 0; i < referenceValues.size(); ++i)
		if (referenceValues[i] > 0)
			flags += 2 << i;
	return flags;
}


// Shared by shading, filter and sort order, so that all three judge a material by the same number.
// The flags must come from similarityFlags() for the same reference values.
double KorMaterialDBTableModel::deviation(const KorMaterialDBEntry & e, const ReferenceValues & referenceValues, int flags) {
	const std::vector<double> references(referenceValues.begin(), referenceValues.end());
	return PORA::meanRelativeDeviation(e.material(), references, static_cast<unsigned int>(flags));
}
