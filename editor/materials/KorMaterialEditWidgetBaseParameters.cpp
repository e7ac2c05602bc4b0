// Base-parameter table of the material editor: rows, editability, clearing and the parameters
// derived from the functions when a material is loaded.
#include "KorMaterialEditWidget.h"

#include <cmath>
#include <set>
#include <vector>

#include <QCheckBox>
#include <QHeaderView>
#include <QLocale>
#include <QTableWidget>

#include <PORA/KeywordList.h>

#include "BasicPropertiesTableItemDelegate.h"
#include "KeywordListQt.h"
#include "KorGuiUtils.h"
#include "KorMaterialEditWidgetForm.h"

namespace {

// The position in this array is the group number used throughout: 0 storage, 1 transport, 2
// mechanical. parameter(), rowIndices() and the table cells use the same numbers, so reordering
// the names would fetch descriptions, units and keywords of another group.
const char * const GROUP_ENUMS[3] = { "Material::ParaStorage", "Material::ParaTransport", "Material::ParaMechanical" };

/*! Background of editable cells. */
const char * const EDITABLE_COLOR = "#f9f6c8";

/*! The indices of each group that can have a row. */
const std::vector<int> & rowIndices(int group) {
	// The numbers are indices into the parameter array of the group, and their order is the row
	// order. Storage leaves out 5, transport jumps from 6 to 21. updateBasicPropertiesTable()
	// dereferences parameter() for each of them without a null test, so an index added here must
	// lie below the NUM_ constant of its group.
	static const std::vector<int> STORAGE = { 0, 1, 2, 3, 4, 6 };
	static const std::vector<int> TRANSPORT = { 0, 1, 2, 3, 4, 5, 6, 21 };
	static const std::vector<int> MECHANICAL = { 0, 1, 2, 3, 4, 5, 6 };
	return group == 0 ? STORAGE : (group == 1 ? TRANSPORT : MECHANICAL);
}

/*! Symbol and text before the description in column 0. */
QString rowPrefix(int group, int index) {
	// An index without a case, and the whole mechanical group, gets an empty prefix, so that its
	// row shows the plain description.
	const QChar rho(0x03C1), theta(0x0398), lambda(0x03BB), mu(0x03BC);
	if (group == 0) {
		switch (index) {
			case PORA::Material::MP_RHO:		return QString(rho) + " - ";
			case PORA::Material::MP_CE:			return "cp - ";
			case PORA::Material::MP_THETA_POR:	return QString(theta) + "por - ";
			case PORA::Material::MP_THETA_EFF:	return QString(theta) + "eff - ";
			case PORA::Material::MP_THETA_CAP:	return QString(theta) + "cap - ";
			case PORA::Material::MP_THETA_80:	return QString(theta) + "80 - ";
			default: return QString();
		}
	}
	if (group == 1) {
		switch (index) {
			case PORA::Material::MP_LAMBDA:			return QString(lambda) + "dry - ";
			case PORA::Material::MP_AW:				return "Aw - ";
			case PORA::Material::MP_MEW:			return QString(mu) + " - ";
			case PORA::Material::MP_SD:				return "sd - ";
			case PORA::Material::MP_KLEFF:			return "Kleff - ";
			case PORA::Material::MP_DLEFF:			return "Dleff - ";
			case PORA::Material::MP_KG:				return "Kg - ";
			case PORA::Material::MP_LAMBDA_DESIGN:	return QString(lambda) + "design - ";
			default: return QString();
		}
	}
	return QString();
}

/*! True when the spline has data and is valid. */
bool usable(const ZEK::LinearSpline & spline) {
	// The empty test also protects callers that read y().back(), which needs at least one point.
	return !spline.empty() && spline.valid();
}

} // namespace


ZEK::Parameter * KorMaterialEditWidget::parameter(int group, int index) {
	// Forwards to the const overload so that the range checks exist once. Casting the const away
	// is allowed because this object is not const here.
	return const_cast<ZEK::Parameter *>(static_cast<const KorMaterialEditWidget *>(this)->parameter(group, index));
}


const ZEK::Parameter * KorMaterialEditWidget::parameter(int group, int index) const {
	// The lower bound is the same for the three groups and is tested first; the upper bound
	// depends on the group. An unknown group or an index out of range gives a null pointer.
	if (index < 0)
		return nullptr;
	switch (group) {
		case 0: return index < PORA::Material::NUM_ParaStorage ? &m_material.m_paraStorage[index] : nullptr;
		case 1: return index < PORA::Material::NUM_ParaTransport ? &m_material.m_paraTransport[index] : nullptr;
		case 2: return index < PORA::Material::NUM_ParaMechanical ? &m_material.m_paraMechanical[index] : nullptr;
		default: return nullptr;
	}
}


double KorMaterialEditWidget::parameterValue(int group, int index) const {
	const ZEK::Parameter * p = parameter(group, index);
	// An empty name marks a parameter as not set, whatever its value holds; the whole table relies
	// on this. The result is then -1, as for an index out of range.
	if (p == nullptr || p->name.empty())
		return -1;
	return p->value;
}


bool KorMaterialEditWidget::isParameterEditable(int group, int index) const {
	// The state comes from the check boxes and not from m_material, so the boxes have to be set
	// before the table is built, or rows get the wrong editability.
	const bool air = m_ui->checkBoxAir->isChecked();
	const bool vaporTight = m_ui->checkBoxVaporTight->isChecked();
	const bool waterTight = m_ui->checkBoxWaterTight->isChecked();
	const bool airTight = m_ui->checkBoxAirTight->isChecked();
	if (group == 0) {
		switch (index) {
			case PORA::Material::MP_RHO:
			case PORA::Material::MP_CE:
				return true;
			case PORA::Material::MP_THETA_POR:
			case PORA::Material::MP_THETA_EFF:
			case PORA::Material::MP_THETA_CAP:
				// One tight flag alone does not lock the moisture contents. With vapour tight set,
				// water tight and air unset, this is true && !(true && false), hence editable;
				// setting water tight as well locks them.
				return !air && !(vaporTight && waterTight);
			default:
				return false;
		}
	}
	if (group == 1) {
		switch (index) {
			case PORA::Material::MP_LAMBDA:
			case PORA::Material::MP_LAMBDA_DESIGN:
				return true;
			case PORA::Material::MP_MEW:
			case PORA::Material::MP_SD:
				return !vaporTight;
			case PORA::Material::MP_KG:
				return !airTight;
			case PORA::Material::MP_AW:
			case PORA::Material::MP_KLEFF:
			case PORA::Material::MP_DLEFF:
				return !waterTight;
			default:
				return false;
		}
	}
	// Mechanical parameters are editable whatever the flags say; the index is not checked here. A
	// group other than 0, 1 and 2 gives false.
	return group == 2;
}


// Decides from the functions in m_material whether a value may be removed, independent of
// isParameterEditable(), which looks at the flags. Density, heat capacity and dry conductivity
// fall to the default branches and so can't be cleared.
bool KorMaterialEditWidget::mayBeCleared(int group, int index) const {
	const ZEK::Parameter * p = parameter(group, index);
	if (p == nullptr || p->name.empty())
		return false;
	const bool storageModel = m_material.m_moistureStorage.m_functionType != PORA::MoistureStorage::NONE;
	// Only the first of the three directions counts for the transport models, here and for the air
	// model below.
	const PORA::MoistureTransport & transport = m_material.m_moistureTransport[0];
	typedef PORA::MoistureTransport::LiquidModel LiquidModel;
	typedef PORA::MoistureTransport::VaporModel VaporModel;
	if (group == 0) {
		switch (index) {
			// The porosity may go only when a moisture storage function exists and no vapor model
			// is set; the next case asks the same of the liquid model.
			case PORA::Material::MP_THETA_POR:	return storageModel && transport.m_vaporModel == VaporModel::NONE;
			case PORA::Material::MP_THETA_EFF:	return storageModel && transport.m_liquidModel == LiquidModel::NONE;
			case PORA::Material::MP_THETA_CAP:	return true;
			case PORA::Material::MP_THETA_80:	return storageModel;
			default:							return false;
		}
	}
	if (group == 1) {
		switch (index) {
			// These transport values stay as long as the selected model is the one named after
			// them, and may be cleared with any other model, including none.
			case PORA::Material::MP_MEW:	return transport.m_vaporModel != VaporModel::MEW_CONSTANT;
			case PORA::Material::MP_SD:		return !m_material.m_identification.hasFlag(PORA::MaterialIdentification::FOILS);
			case PORA::Material::MP_KLEFF:	return transport.m_liquidModel != LiquidModel::KL;
			case PORA::Material::MP_DLEFF:	return transport.m_liquidModel != LiquidModel::DL;
			case PORA::Material::MP_KG:		return m_material.m_airTransport[0].m_modelType == PORA::AirTransport::MT_NONE;
			case PORA::Material::MP_AW:
			case PORA::Material::MP_LAMBDA_DESIGN:
				return true;
			default:
				return false;
		}
	}
	return group == 2;
}


void KorMaterialEditWidget::updateBasicPropertiesTable() {
	QTableWidget * table = m_ui->tableWidgetBasicProperties;
	// Filling cells emits itemChanged; the blocker holds the table's signals back until the method
	// returns.
	const QSignalBlocker blocker(table);
	// clear() drops the header items together with the cells, which is why the headers are made
	// anew on each call.
	table->clear();
	table->setColumnCount(3);
	const char * const HEADERS[3] = { QT_TR_NOOP("Parameter"), QT_TR_NOOP("Value"), QT_TR_NOOP("Unit") };
	QFont bold = table->font();
	bold.setWeight(75);
	for (int c = 0; c < 3; ++c) {
		QTableWidgetItem * header = new QTableWidgetItem(tr(HEADERS[c]));
		header->setFont(bold);
		table->setHorizontalHeaderItem(c, header);
	}
	table->verticalHeader()->setVisible(false);
	KorGuiUtils::setTableRowHeight(table, true);

	const bool showAll = m_ui->checkBoxShowAllBasicParameter->isChecked();
	// The rows are collected before any item is made because the table needs its row count first:
	// an item can't be placed in a row that does not exist. Without the show-all box, parameters
	// that are not set are left out.
	std::vector<std::pair<int, int> > rows;
	for (int group = 0; group < 3; ++group)
		for (int index : rowIndices(group))
			if (showAll || !parameter(group, index)->name.empty())
				rows.emplace_back(group, index);

	table->setRowCount(static_cast<int>(rows.size()));
	for (std::size_t r = 0; r < rows.size(); ++r) {
		const int group = rows[r].first;
		const int index = rows[r].second;
		// Read-only mode overrules the flags: no cell is editable then.
		setBasicPropertiesRow(group, index, static_cast<int>(r), !m_readOnly && isParameterEditable(group, index));
	}
	table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
	table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
	table->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
}


// Expects a group and index for which parameter() is not null, and a row the table already has.
// The blocker restores the state it found, so a call from updateBasicPropertiesTable() leaves the
// signals blocked for the rows that follow.
void KorMaterialEditWidget::setBasicPropertiesRow(int group, int index, int row, bool editable) {
	QTableWidget * table = m_ui->tableWidgetBasicProperties;
	const QSignalBlocker blocker(table);
	const ZEK::Parameter & p = *parameter(group, index);

	QTableWidgetItem * name = new QTableWidgetItem(rowPrefix(group, index)
		+ KeywordListQt::materialDescription(GROUP_ENUMS[group], index));
	name->setFlags(Qt::ItemIsEnabled);
	table->setItem(row, 0, name);

	// An unset parameter shows a dash. Otherwise %L1 writes the number in the default locale with
	// the fewest digits that still identify it: 0.35 becomes 0,35 where the comma is the decimal
	// sign.
	const QString text = p.name.empty() ? QString("-")
		: QString("%L1").arg(p.value, 0, 'g', QLocale::FloatingPointShortest);
	QTableWidgetItem * value = new QTableWidgetItem(text);
	// The row number of a parameter shifts with the show-all box, so the cell itself carries
	// index, group and the permission to clear.
	value->setData(BasicPropertiesTableItemDelegate::IndexRole, index);
	value->setData(BasicPropertiesTableItemDelegate::GroupRole, group);
	value->setData(BasicPropertiesTableItemDelegate::MayBeClearedRole, mayBeCleared(group, index));
	if (editable) {
		value->setFlags(Qt::ItemIsEnabled | Qt::ItemIsEditable);
		value->setBackground(QColor(EDITABLE_COLOR));
	}
	else {
		value->setFlags(Qt::ItemIsEnabled);
	}
	table->setItem(row, 1, value);

	QTableWidgetItem * unit = new QTableWidgetItem(QString::fromUtf8(PORA::KeywordList::Unit(GROUP_ENUMS[group], index)));
	unit->setFlags(Qt::ItemIsEnabled);
	table->setItem(row, 2, unit);
}


void KorMaterialEditWidget::on_tableWidgetBasicProperties_itemChanged(QTableWidgetItem * item) {
	if (item->column() != 1)
		return;
	// A trimmed text counts as another change of the item; without the blocker setText() would
	// emit itemChanged again from inside its own slot.
	const QSignalBlocker blocker(m_ui->tableWidgetBasicProperties);
	item->setText(item->text().trimmed());
}


void KorMaterialEditWidget::on_checkBoxShowAllBasicParameter_toggled(bool) {
	// The argument is not needed, since the rebuild reads the check box itself.
	updateBasicPropertiesTable();
}


// Derives values for unset parameters from the functions of the first direction and leaves set
// ones alone. Returns 0 when nothing was derived, otherwise 2.
int KorMaterialEditWidget::fillMissingBaseParameters() {
	PORA::Material & m = m_material;
	// Read before anything is derived: -1 makes the conductivity steps below fall back to the last
	// point of their function.
	const double thetaEff = m.m_paraStorage[PORA::Material::MP_THETA_EFF].name.empty()
		? -1 : m.m_paraStorage[PORA::Material::MP_THETA_EFF].value;
	const ZEK::LinearSpline * lambdaThetal = &m.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_Thetal];
	const ZEK::LinearSpline * lambdaT = &m.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_T];
	const ZEK::LinearSpline * lgKl = &m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal];
	const ZEK::LinearSpline * lgDl = &m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgDl_Thetal];
	const ZEK::LinearSpline * lgKv = &m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal];
	const ZEK::LinearSpline * mewRH = &m.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_mew_RH];
	const ZEK::LinearSpline * kg = &m.m_airTransport[0].m_functions[PORA::AirTransport::F_Kg_Thetal];
	const ZEK::LinearSpline * thetalPc = &m.m_moistureStorage.m_functions[PORA::MoistureStorage::F_Thetal_pC_de];

	struct Derived {
		ZEK::Parameter *	m_parameter;
		const char *		m_enum;
		int					m_index;
		const char *		m_unit;
		double				m_value;
	};
	std::vector<Derived> derived;
	// Only notes the value; the material is written in the loop at the end. The name tests in
	// between therefore see the material as it came in.
	auto derive = [&derived](ZEK::Parameter & p, const char * enumName, int index, const char * unit, double value) {
		derived.push_back(Derived{ &p, enumName, index, unit, value });
	};

	ZEK::Parameter & lambda = m.m_paraTransport[PORA::Material::MP_LAMBDA];
	if (lambda.name.empty()) {
		// The moisture function has priority. If it has data but is not valid, nothing is derived;
		// the temperature function, read at 23, is tried only when the first is empty.
		if (!lambdaThetal->empty()) {
			if (lambdaThetal->valid())
				derive(lambda, GROUP_ENUMS[1], PORA::Material::MP_LAMBDA, "W/mK", lambdaThetal->value(0));
		}
		else if (usable(*lambdaT)) {
			derive(lambda, GROUP_ENUMS[1], PORA::Material::MP_LAMBDA, "W/mK", lambdaT->value(23));
		}
	}
	ZEK::Parameter & kleff = m.m_paraTransport[PORA::Material::MP_KLEFF];
	// The function holds decimal logarithms, hence the power of ten: -8 gives 1e-8. It is read at
	// the effective moisture content if that is set and positive, else at its last point.
	if (kleff.name.empty() && usable(*lgKl))
		derive(kleff, GROUP_ENUMS[1], PORA::Material::MP_KLEFF, "s",
			std::pow(10.0, thetaEff > 0 ? lgKl->value(thetaEff) : lgKl->y().back()));
	ZEK::Parameter & dleff = m.m_paraTransport[PORA::Material::MP_DLEFF];
	if (dleff.name.empty() && usable(*lgDl))
		derive(dleff, GROUP_ENUMS[1], PORA::Material::MP_DLEFF, "m2/s",
			std::pow(10.0, thetaEff > 0 ? lgDl->value(thetaEff) : lgDl->y().back()));
	ZEK::Parameter & mew = m.m_paraTransport[PORA::Material::MP_MEW];
	if (mew.name.empty()) {
		if (!mewRH->empty()) {
			if (mewRH->valid())
				derive(mew, GROUP_ENUMS[1], PORA::Material::MP_MEW, "-", mewRH->value(0));
		}
		else if (usable(*lgKv)) {
			const double kv = std::pow(10.0, lgKv->value(0));
			// The fixed numbers combine to about 1.946e-10, divided by kv. A logarithm of -10 at 0
			// gives kv = 1e-10 and a result near 1.95; -11 gives about 19.5.
			derive(mew, GROUP_ENUMS[1], PORA::Material::MP_MEW, "-", 2.662e-5 / (kv * 461.89 * 296.15));
		}
	}
	ZEK::Parameter & kgPara = m.m_paraTransport[PORA::Material::MP_KG];
	// This function holds the value itself, not its logarithm, so no power of ten is taken.
	if (kgPara.name.empty() && usable(*kg))
		derive(kgPara, GROUP_ENUMS[1], PORA::Material::MP_KG, "s", kg->value(0));
	ZEK::Parameter & eff = m.m_paraStorage[PORA::Material::MP_THETA_EFF];
	if (eff.name.empty() && usable(*thetalPc))
		derive(eff, GROUP_ENUMS[0], PORA::Material::MP_THETA_EFF, "m3/m3", thetalPc->value(0));

	if (derived.empty())
		return 0;
	// Zero, negative and NaN results fail the comparison and leave the parameter unset. The
	// keyword becomes the name, which makes the parameter count as set from then on.
	for (const Derived & d : derived)
		if (d.m_value > 0)
			*d.m_parameter = ZEK::Parameter(PORA::KeywordList::Keyword(d.m_enum, d.m_index), d.m_value, d.m_unit);
	return 2;
}
