#include "KorOutdoorHeatTransfer.h"

#include <algorithm>

#include <KORVINA/Interface.h>
#include <KORVINA/InterfaceDataBase.h>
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
	const bool hasHc = !convective.name.empty();
	const bool hasHr = !radiant.name.empty();
	const bool hasTotal = !total.name.empty();
	// a run takes the stored total only; without one it takes the outdoor model's own coefficient
	const double runTotal = hasTotal ? coefficient(total) : KORVINA::InterfaceDataOutdoorUser().m_heatTransferCoefficient;
	double hc = hasHc ? coefficient(convective) : -1;
	double hr = hasHr ? coefficient(radiant) : -1;
	if (!hasHc && !hasHr) {
		// only the total is known: split it so that the effective coefficient shows the run's total
		hc = runTotal;
		hr = DEFAULT_RADIANT_COEFFICIENT;
		if (!longWave && (hasTotal || defaultTotal == DefaultTotal::SplitToo)) {
			hr = std::min(DEFAULT_RADIANT_COEFFICIENT, std::max(hc, 0.0));
			hc = std::max(hc - hr, 0.0);
		}
	}
	else if (!hasHr) {
		// the stored h_c is shown; h_r is what the run's total holds beside it while it counts (a
		// negative h_c, which its field refuses, gives nothing to derive from)
		hr = !longWave && hc >= 0 ? std::max(runTotal - hc, 0.0) : DEFAULT_RADIANT_COEFFICIENT;
	}
	else if (!hasHc) {
		// the stored h_r is shown; h_c is the run's total less h_r while h_r counts, else the total
		if (longWave)
			hc = std::max(runTotal, 0.0);
		else if (hr >= 0)
			hc = std::max(runTotal - hr, 0.0);
		else
			hc = defaultTotal == DefaultTotal::SplitToo
				? std::max(DEFAULT_CONVECTIVE_COEFFICIENT - DEFAULT_RADIANT_COEFFICIENT, 0.0)
				: DEFAULT_CONVECTIVE_COEFFICIENT;
	}
	m_runEffective = runTotal;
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


bool KorOutdoorHeatTransfer::changed(bool longWave) const {
	return longWave != m_shownLongWave || m_hc->currentText() != m_shownHcText || m_hr->text() != m_shownHrText;
}


void KorOutdoorHeatTransfer::update(bool longWave) {
	if (changed(longWave))
		m_effective = longWave ? convective() : convective() + radiant();
	else
		m_effective = m_runEffective;
	KorInterfaceEditWidgetBase::showValue(m_effectiveEdit, m_effective);
	KorInterfaceEditWidgetBase::markDerived(m_effectiveEdit, { m_hc, m_hr });
}


void KorOutdoorHeatTransfer::judgeWhenChanged(bool longWave) {
	if (!m_hc->isEnabled() || !changed(longWave))
		return;
	// the total is now made of h_c (and h_r while it counts): a stored number its field refuses
	// is judged as a typed one
	if (convective() < 0)
		KorInterfaceEditWidgetBase::markTyped(m_hc);
	if (!longWave && radiant() < 0)
		KorInterfaceEditWidgetBase::markTyped(m_hr);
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
