#include "KorOutdoorHeatTransfer.h"

#include <algorithm>

#include <KORVINA/Interface.h>
#include <Panelo/ValidatingLineEdit.h>
#include <Panelo/ValueInputComboBox.h>
#include <ZEK/Exception.h>
#include <ZEK/Unit.h>

#include "KorInterfaceEditWidgetBase.h"

using KORVINA::Interface;

namespace {

/*! Radiant share of a stored total coefficient when the radiant coefficient is not stored, in W/m2K. */
const double DEFAULT_RADIANT_COEFFICIENT = 5;
/*! The convective coefficient of a new interface, in W/m2K. */
const double DEFAULT_CONVECTIVE_COEFFICIENT = 12;

/*! The value of the parameter in W/m2K; its stored number when the unit does not fit (as the
	fields show it). */
double coefficient(const ZEK::Parameter & p) {
	try {
		return p.get_value(ZEK::Unit("W/m2K"));
	}
	catch (ZEK::Exception &) {
		return p.value;
	}
}

} // namespace


KorOutdoorHeatTransfer::KorOutdoorHeatTransfer(Panelo::ValueInputComboBox * hc, Panelo::ValidatingLineEdit * hr,
	Panelo::ValidatingLineEdit * effective) :
	m_hc(hc),
	m_hr(hr),
	m_effectiveEdit(effective)
{
}


void KorOutdoorHeatTransfer::populate(const KORVINA::Interface & iface, bool longWave, DefaultTotal defaultTotal) {
	const ZEK::Parameter & convective = iface.m_para[Interface::IP_OutdoorConvectiveHeatTransferCoefficient];
	const ZEK::Parameter & radiant = iface.m_para[Interface::IP_OutdoorRadiantHeatTransferCoefficient];
	const ZEK::Parameter & total = iface.m_para[Interface::IP_OutdoorHeatTransferCoefficient];
	double hc = convective.name.empty() ? -1 : coefficient(convective);
	double hr = radiant.name.empty() ? -1 : coefficient(radiant);
	if (hc < 0 || hr < 0) {
		// only the total is known: split it so that the effective coefficient shows the stored total
		hc = total.name.empty() ? DEFAULT_CONVECTIVE_COEFFICIENT : coefficient(total);
		hr = DEFAULT_RADIANT_COEFFICIENT;
		if (!longWave && (!total.name.empty() || defaultTotal == DefaultTotal::SplitToo)) {
			hr = std::min(DEFAULT_RADIANT_COEFFICIENT, std::max(hc, 0.0));
			hc = std::max(hc - hr, 0.0);
		}
	}
	m_hasStoredEffective = !total.name.empty();
	m_storedEffective = m_hasStoredEffective ? coefficient(total) : 0;
	m_shownLongWave = longWave;
	// the numbers first: showing them updates the effective coefficient
	m_shownHc = hc;
	m_shownHr = hr;
	m_hc->setValue(hc);
	m_shownHcText = m_hc->currentText();
	KorInterfaceEditWidgetBase::showValue(m_hr, hr);
	m_shownHrText = m_hr->text();
	update(longWave);
}


void KorOutdoorHeatTransfer::update(bool longWave) {
	const bool asShown = longWave == m_shownLongWave && m_hc->currentText() == m_shownHcText
		&& m_hr->text() == m_shownHrText;
	if (asShown && m_hasStoredEffective)
		m_effective = m_storedEffective;
	else
		m_effective = longWave ? convective() : convective() + radiant();
	KorInterfaceEditWidgetBase::showValue(m_effectiveEdit, m_effective);
	KorInterfaceEditWidgetBase::markDerived(m_effectiveEdit, { m_hc, m_hr });
}


double KorOutdoorHeatTransfer::convective() const {
	if (m_hc->currentText() == m_shownHcText)
		return m_shownHc;
	return m_hc->value();
}


double KorOutdoorHeatTransfer::radiant() const {
	if (m_hr->text() == m_shownHrText)
		return m_shownHr;
	m_hr->isValid();
	return m_hr->m_lastValidValue;
}
