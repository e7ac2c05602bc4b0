#include "KorConstantsWidget.h"
#include "ui_KorConstantsWidget.h"

#include <QFont>

#include "KorQuantityTableView.h"

namespace {

/*! One line of the constants text; a null format is the blank line between two groups. */
struct ConstantLine {
	const char *	format;
	double			value;
	/*! Fixed point with 10 decimals instead of six significant digits (for tiny values). */
	bool			fixedPoint;
};

// names padded to 14 characters, so that the values line up in a fixed-width font
const ConstantLine CONSTANT_LINES[] = {
	{ "PI            = %1", 3.141592653589793, false },
	{ "BOLTZMANN     = %1 W/m2K4", 5.67e-8, true },
	{ "FARADAY       = %1 sA/mol", 96485.3415, false },
	{ "GRAVITY       = %1 m/s2", 9.807, false },
	{ "R_IDEAL_GAS   = %1 J/molK - Universal gas constant", 8.314472, false },
	{ "R_VAPOR       = %1 J/kgK - Gas constant for water vapor (or in kgm2/s2kgK or m2/s2K)", 461.89, false },
	{ "R_AIR         = %1 J/kgK - Gas constant for dry air ", 287.1, false },
	{ nullptr, 0, false },
	{ "RHO_W         = %1 kg/m3 - Density of water", 1000, false },
	{ "RHO_AIR       = %1 kg/m3 - Density of air at 20 degC, RHO_AIR = GASPRESS_REF/(R_AIR*T_REF_20)", 1.205, false },
	{ "RHO_ICE       = %1 kg/m3 - Density of water ice at 0 degC", 916.7, false },
	{ nullptr, 0, false },
	{ "C_WATER       = %1 J/kgK - Specific heat capacity of the liquid water", 4180, false },
	{ "C_ICE         = %1 J/kgK - Specific heat capacity of the ice", 2108, false },
	{ "C_VAPOR       = %1 J/kgK - Specific heat capacity of the water vapor", 2050, false },
	{ "C_AIR         = %1 J/kgK - Specific heat capacity of dry air", 1006, false },
	{ nullptr, 0, false },
	{ "H_EVAP        = %1 J/kg - Specific heat of evaporation of water vapor (w.r.t. 0K)", 3080000, false },
	{ "H_FREEZE      = %1 J/kg - Specific heat of crystallization of ice (w.r.t. 0K)", -232417, false },
	{ nullptr, 0, false },
	{ "GASPRESS_REF  = %1 Pa - Reference gas/air pressure", 101325, false },
	{ "T_DEFAULT     = %1 K - Temperature used for isothermal calculations", 293.15, false },
	{ "T_REF_23      = %1 K - Reference temperature", 296.15, false },
	{ "DV_AIR        = %1 m2/s - Water vapor diffusivity in air at reference temperature", 2.662e-5, false },
};

} // namespace


KorConstantsWidget::KorConstantsWidget(QWidget * parent) :
	QDialog(parent, Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
		| Qt::WindowCloseButtonHint),
	m_ui(new Ui::KorConstantsWidget)
{
	m_ui->setupUi(this);
	setupQuantityTableView(m_ui->tableWidgetQuantities);
	QFont font("Courier New");
	// where that family is not installed, fall back on a fixed-width one, not on the UI font
	font.setStyleHint(QFont::TypeWriter);
	m_ui->plainTextEditConstants->setFont(font);
	fillConstantsText();
}


KorConstantsWidget::~KorConstantsWidget() {
	delete m_ui;
}


void KorConstantsWidget::fillConstantsText() {
	for (const ConstantLine & line : CONSTANT_LINES) {
		if (line.format == nullptr) {
			m_ui->plainTextEditConstants->appendPlainText("\n");
			continue;
		}
		const QString format = QString::fromLatin1(line.format);
		m_ui->plainTextEditConstants->appendPlainText(line.fixedPoint ? format.arg(line.value, 0, 'f', 10)
			: format.arg(line.value));
	}
}
