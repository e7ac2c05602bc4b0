/*
 * Shows the room constructions of a Calidor project in a table and turns one of them into a wizard
 * seed. setProjectData fills the table from its own copy of the project, and the selection decides
 * whether Ok is enabled and which index selectedRoomConstructionIndex returns. The static
 * createWizardSeed uses no dialog state: it takes a project and such an index, checks the layer
 * stack, maps the materials and fills the seed. The index is valid only for the project whose
 * constructions were listed.
 */
#include "KorCalidorConstructionSelectionDialog.h"

#include <cmath>
#include <map>

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "KorImportLayerThickness.h"
#include "KorMaterialIdMapper.h"
#include "KorWizardSeed.h"

namespace {

/*! Fixed-point with a decimal point, whatever the locale. */
QString fixed(double value, int decimals) {
	return QString::number(value, 'f', decimals);
}

} // namespace


KorCalidorConstructionSelectionDialog::KorCalidorConstructionSelectionDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorCalidorConstructionSelectionDialog");
	setWindowTitle(tr("Select Calidor construction"));
	resize(780, 360);

	m_label = new QLabel(tr("Calidor projects can contain multiple constructions. Please select the construction "
		"that should be imported into Korvina."), this);
	m_label->setWordWrap(true);

	m_table = new QTableWidget(this);
	m_table->setObjectName("tableWidgetConstructions");
	m_table->setColumnCount(6);
	m_table->setHorizontalHeaderLabels(QStringList() << tr("Construction") << tr("Usage") << tr("Area")
		<< tr("Orientation") << tr("Inclination") << tr("Window"));
	m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
	m_table->setSelectionMode(QAbstractItemView::SingleSelection);
	m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
	m_table->verticalHeader()->setVisible(false);
	m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
	for (int c = 1; c < 6; ++c)
		m_table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);

	m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
	// Ok stays off until a row is selected; an empty project never enables it.
	m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);

	QVBoxLayout * layout = new QVBoxLayout(this);
	layout->addWidget(m_label);
	layout->addWidget(m_table);
	layout->addWidget(m_buttonBox);

	connect(m_table, &QTableWidget::cellDoubleClicked, this, &KorCalidorConstructionSelectionDialog::onCellDoubleClicked);
	// This is tied to the selection model the table has now; if the table were given another one,
	// Ok would no longer follow the selection.
	connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged,
		this, &KorCalidorConstructionSelectionDialog::onSelectionChanged);
	connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
	connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}


// May be called again with another project: the old cells are removed and the row count is set
// anew.
void KorCalidorConstructionSelectionDialog::setProjectData(const KorCalidorProject & project) {
	m_project = project;
	m_table->clearContents();
	m_table->setRowCount(static_cast<int>(m_project.m_roomConstructions.size()));
	for (int i = 0; i < m_table->rowCount(); ++i) {
		const KorCalidorRoomConstruction & rc = m_project.m_roomConstructions[static_cast<std::size_t>(i)];
		QTableWidgetItem * construction = new QTableWidgetItem(constructionTypeLabel(m_project, rc));
		// The position in m_roomConstructions travels with the cell, so reading the choice does
		// not rest on the row number.
		construction->setData(Qt::UserRole, i);
		m_table->setItem(i, 0, construction);
		QString usage;
		switch (rc.m_usage) {
			case 0: usage = tr("Outside"); break;
			case 1: usage = tr("Inside"); break;
			case 2: usage = tr("Fixed temperature"); break;
			// An unknown usage leaves the cell empty and the construction can still be chosen.
			default: break;
		}
		m_table->setItem(i, 1, new QTableWidgetItem(usage));
		// The area shown is the opaque part plus the window part: 10 and 2.5 give "12.50 m2".
		m_table->setItem(i, 2, new QTableWidgetItem(tr("%1 m2").arg(fixed(rc.m_AW + rc.m_AF, 2))));
		m_table->setItem(i, 3, new QTableWidgetItem(tr("%1 deg").arg(fixed(rc.m_orientation, 1))));
		m_table->setItem(i, 4, new QTableWidgetItem(tr("%1 deg").arg(fixed(rc.m_inclination, 1))));
		m_table->setItem(i, 5, new QTableWidgetItem(rc.m_windowId != 0 ? tr("yes") : tr("no")));
	}
	if (m_table->rowCount() > 0)
		m_table->selectRow(0);
	// Set directly as well, because selecting a row that is already selected sends no change
	// signal.
	m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(selectedRoomConstructionIndex() >= 0);
}


int KorCalidorConstructionSelectionDialog::selectedRoomConstructionIndex() const {
	// the index is kept with the row's Construction cell, whichever cell the selection lists first
	const QModelIndexList rows = m_table->selectionModel()->selectedRows(0);
	if (rows.isEmpty())
		return -1;
	const QTableWidgetItem * item = m_table->item(rows.front().row(), 0);
	if (item == nullptr)
		return -1;
	// A cell without a number would convert to 0, which is a valid index; the flag keeps that
	// apart from the first construction.
	bool ok = false;
	const int index = item->data(Qt::UserRole).toInt(&ok);
	return ok ? index : -1;
}


void KorCalidorConstructionSelectionDialog::onSelectionChanged(const QItemSelection &, const QItemSelection &) {
	m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(selectedRoomConstructionIndex() >= 0);
}


void KorCalidorConstructionSelectionDialog::onCellDoubleClicked(int row, int /*column*/) {
	if (row < 0)
		return;
	// The row is selected first because the check below, like the caller later, reads the
	// selection and not the clicked row.
	m_table->selectRow(row);
	if (selectedRoomConstructionIndex() >= 0)
		accept();
}


QString KorCalidorConstructionSelectionDialog::constructionTypeLabel(const KorCalidorProject & project,
	const KorCalidorRoomConstruction & roomConstruction)
{
	const auto it = project.m_constructionTypes.find(roomConstruction.m_constructionId);
	if (it == project.m_constructionTypes.end())
		return tr("Unknown construction type (%1)").arg(roomConstruction.m_constructionId);
	// Passing both values in one arg() call keeps a percent sign in the name intact: "Wall %2"
	// with id 7 gives "Wall %2 [7]", where chained calls would give "Wall 7 [7]".
	if (!it->second.m_name.isEmpty())
		return QString("%1 [%2]").arg(it->second.m_name, QString::number(it->second.m_id));
	return tr("Construction %1").arg(it->second.m_id);
}


unsigned int KorCalidorConstructionSelectionDialog::geometryTypeForInclination(double inclination) {
	// the angle to the horizontal, 0..90 degrees; exactly 45 counts as a wall
	double x = std::fmod(inclination, 180.0);
	// fmod keeps the sign of its first argument: -30 stays -30 and becomes 150 here.
	if (x < 0)
		x += 180;
	// Folds the upper half back: 150 becomes 30 and 135 becomes 45.
	if (x > 90)
		x = 180 - x;
	// The comparison is strict, so 135, folded to 45, is a wall, while 150, folded to 30, is
	// horizontal.
	return x < 45 ? WGT_1DHorizontal : WGT_1DVertical;
}


QString KorCalidorConstructionSelectionDialog::seedDescription(const KorCalidorProject & project,
	const KorCalidorRoomConstruction & roomConstruction, const KorCalidorConstructionType & constructionType)
{
	QStringList lines;
	if (!project.m_projectName.isEmpty())
		lines << project.m_projectName;
	lines << tr("Imported from Calidor construction '%1'.").arg(constructionType.m_name);
	lines << tr("Orientation: %1 deg, inclination: %2 deg, opaque area: %3 m2, window area: %4 m2.")
		.arg(fixed(roomConstruction.m_orientation, 1), fixed(roomConstruction.m_inclination, 1),
			fixed(roomConstruction.m_AW, 2), fixed(roomConstruction.m_AF, 2));
	// The empty entry becomes a blank line between the import data and the project's own text.
	if (!project.m_description.isEmpty())
		lines << QString() << project.m_description;
	return lines.join("\n");
}


// The checks that need no mapper come first and leave the seed untouched on failure. Once the seed
// is reset, an unknown or unmapped material ends the work with the layers handled so far still in
// it, so a caller must use the seed only after true.
bool KorCalidorConstructionSelectionDialog::createWizardSeed(KorMaterialIdMapper & mapper,
	const KorCalidorProject & project, int roomConstructionIndex, KorWizardSeed & seed,
	QVector<KorImportMessage> & messages, QString & errorText)
{
	// The -1 that stands for no selection is caught here too.
	if (roomConstructionIndex < 0 || roomConstructionIndex >= static_cast<int>(project.m_roomConstructions.size())) {
		errorText = tr("No Calidor construction was selected for import.");
		return false;
	}
	const KorCalidorRoomConstruction & rc = project.m_roomConstructions[static_cast<std::size_t>(roomConstructionIndex)];
	const auto typeIt = project.m_constructionTypes.find(rc.m_constructionId);
	if (typeIt == project.m_constructionTypes.end()) {
		errorText = tr("Selected Calidor construction references unknown construction type id %1.")
			.arg(rc.m_constructionId);
		return false;
	}
	const KorCalidorConstructionType & type = typeIt->second;
	// Thicknesses and material ids are parallel lists; the loops below use one index for both and
	// need equal sizes.
	if (type.m_layerThicknesses.empty() || type.m_layerThicknesses.size() != type.m_layerMaterialIds.size()) {
		errorText = tr("Selected Calidor construction type '%1' does not contain a valid layer stack.").arg(type.m_name);
		return false;
	}
	// the thickness is quoted as the file gives it; the construction is named as the table shows it
	for (std::size_t i = 0; i < type.m_layerThicknesses.size(); ++i) {
		if (!KorImportLayerThickness::isValid(type.m_layerThicknesses[i])) {
			// the text of the file while it still gives the value
			const double d = type.m_layerThicknesses[i];
			// The fallback is the value itself, used when there is no text for this layer or the
			// text no longer fits.
			QString shown = QString::number(d);
			if (i < type.m_layerThicknessTexts.size()) {
				double read = 0;
				const bool number = KorImportLayerThickness::read(type.m_layerThicknessTexts[i], read);
				// A text fits when it reads as the stored value, or when it is no number and the
				// value is the 0 kept for such texts. "abc" with 0 is quoted as "abc"; a text that
				// reads as 5 beside a value of 0 is dropped and "0" is shown.
				if ((number && read == d) || (!number && d == 0))
					shown = type.m_layerThicknessTexts[i];
			}
			errorText = KorImportLayerThickness::errorText(constructionTypeLabel(project, rc), static_cast<int>(i) + 1,
				shown);
			return false;
		}
	}

	// Drops whatever the caller's seed held, so materials and layers of an earlier call cannot mix
	// in.
	seed = KorWizardSeed();
	seed.m_hygrothermal = true;
	seed.m_noClimateLocation = true;
	seed.m_geometryType = geometryTypeForInclination(rc.m_inclination);
	seed.m_leftIsOutside = true;
	seed.m_description = seedDescription(project, rc, type);

	// material id -> name of the reference it was mapped to
	std::map<quint32, std::string> mapped;
	// Adds one layer per entry but one material per distinct id: the ids 5, 8, 5 give three layers
	// and two materials.
	for (std::size_t i = 0; i < type.m_layerMaterialIds.size(); ++i) {
		const quint32 m = type.m_layerMaterialIds[i];
		const auto materialIt = project.m_materials.find(m);
		if (materialIt == project.m_materials.end()) {
			errorText = tr("Construction '%1' references unknown Calidor material id %2.")
				.arg(type.m_name, QString::number(m));
			return false;
		}
		const KorCalidorMaterial & material = materialIt->second;
		KorMappedMaterial result;
		// The mapper is asked again for a repeated id, but its result is used only the first time;
		// later layers take the name stored in mapped.
		if (!mapper.mapMaterial(material.m_id, material.m_name, result, messages)) {
			errorText = tr("Material mapping failed for Calidor material '%1'.").arg(material.m_name);
			return false;
		}
		if (mapped.find(m) == mapped.end()) {
			KorWizardSeedMaterial sm;
			sm.m_sourceId = material.m_id;
			sm.m_name = material.m_name;
			sm.m_productName = material.m_productID;
			sm.m_producer = material.m_producer;
			sm.m_rho = material.m_rho;
			sm.m_lambda = material.m_lambda;
			sm.m_mu = material.m_mu;
			sm.m_w_80 = material.m_w80;
			sm.m_w_sat = material.m_wsat;
			// KorCalidorMaterial has no counterpart to this field, so it is set to 0.
			sm.m_m_Aw = 0;
			sm.m_reference = result.m_reference;
			seed.m_materials.push_back(sm);
			mapped[m] = result.m_reference.m_displayName;
			KorImportMessage::addInfo(messages, tr("Mapped Calidor material '%1' (id %2) to Korvina material '%3' "
				"from %4.").arg(material.m_name, QString::number(material.m_id),
					QString::fromStdString(result.m_reference.m_displayName), result.m_databaseLabel));
		}
		KorWizardSeedLayer layer;
		layer.m_thickness = type.m_layerThicknesses[i];
		// Layers refer to a material by the mapped display name. Two source ids mapped to the same
		// reference therefore give two material entries with that reference, and their layers
		// carry the same name.
		layer.m_materialName = mapped[m];
		seed.m_layers.push_back(layer);
	}
	KorImportMessage::addInfo(messages, tr("Prepared wizard seed for Calidor construction '%1' with %2 layers.")
		.arg(type.m_name, QString::number(seed.m_layers.size())));
	return true;
}
