// Changes of base parameters in the material editor, with the linked parameters and the scaling
// of the functions that depend on them.
#include "KorMaterialEditWidget.h"

#include <algorithm>
#include <cmath>

#include <QLocale>

#include <Panelo/Dialogs.h>
#include <PORA/KeywordList.h>

#include "KorMaterialEditWidgetForm.h"
#include "KorSettings.h"
#include "ScaleSplineFnc.h"

namespace {

/*! Changes within this tolerance leave most parameters unchanged. */
const double UNCHANGED_TOLERANCE = 1e-10;
/*! Values below this request clearing the parameter. */
const double CLEAR_LIMIT = -9998;
/*! Liquid pressure at 80 % relative humidity and 23 C in Pa. */
const double PL_RH80 = std::log(0.8) * 1000 * 461.89 * 296.15;
// Temperature in K that belongs to PL_RH80. That pressure, about -3.05e7 Pa, means 80 % humidity
// only at this temperature, so the two must change together.
const double T_RH80 = 296.15;

// Indexed by the group number: 0 storage, 1 transport, 2 mechanical. The order must match the
// group argument of changeBaseParameter.
const char * const GROUP_ENUMS[3] = { "Material::ParaStorage", "Material::ParaTransport", "Material::ParaMechanical" };

/*! Decimal logarithm of the vapour permeability in s for the vapour diffusion resistance factor. */
double lgKvFromMew(double mew) {
	// A factor of 10 gives 2.662e-5 / 1.368e6 = 1.95e-11 s and so about -10.71; a factor of 20
	// gives about -11.01. The lower bound of 1e-20 keeps the logarithm defined for a quotient that
	// is not positive and limits the result to -20.
	return std::log10(std::max(1e-20, 2.662e-5 / (mew * 461.89 * 296.15)));
}

/*! Unit of a parameter created by the table; the keyword list's unit for the others. */
const char * creationUnit(int group, int index) {
	// Within storage everything except density and heat capacity gets the unit of a moisture
	// content, so a new storage parameter with another unit needs its own case here.
	if (group == 0) {
		switch (index) {
			case PORA::Material::MP_RHO:	return "kg/m3";
			case PORA::Material::MP_CE:		return "J/kgK";
			default:						return "m3/m3";
		}
	}
	if (group == 1) {
		switch (index) {
			case PORA::Material::MP_LAMBDA:
			case PORA::Material::MP_LAMBDA_DESIGN:	return "W/mK";
			case PORA::Material::MP_AW:				return "kg/m2s05";
			case PORA::Material::MP_MEW:			return "-";
			case PORA::Material::MP_SD:				return "m";
			case PORA::Material::MP_KLEFF:			return "s";
			case PORA::Material::MP_DLEFF:			return "m2/s";
			case PORA::Material::MP_KG:				return "s";
			default:								break;
		}
	}
	return PORA::KeywordList::Unit(GROUP_ENUMS[group], index);
}

// The tolerance is absolute. A step from 1e-12 to 5e-12 would count as unchanged, so the cases for
// Aw, Kleff, Dleff and Kg compare exactly instead.
bool unchanged(double a, double b) {
	return std::fabs(a - b) <= UNCHANGED_TOLERANCE;
}

} // namespace


// Records how Aw relates to the square roots of Kleff and Dleff, so that a later change of one can
// be carried over to the other. Aw 0.1 with Kleff 1e-8 gives 0.1 / 1e-4 = 1000.
void KorMaterialEditWidget::updateAwRatios() {
	const double aw = parameterValue(1, PORA::Material::MP_AW);
	const double kleff = parameterValue(1, PORA::Material::MP_KLEFF);
	const double dleff = parameterValue(1, PORA::Material::MP_DLEFF);
	// A parameter counts as present when its name is not empty; its value alone does not tell.
	const bool hasAw = !m_material.m_paraTransport[PORA::Material::MP_AW].name.empty();
	const bool hasKleff = !m_material.m_paraTransport[PORA::Material::MP_KLEFF].name.empty();
	const bool hasDleff = !m_material.m_paraTransport[PORA::Material::MP_DLEFF].name.empty();
	// -1 marks a missing link. The users of the ratios test for values above 0, so they skip it.
	m_awKleffRatio = (hasAw && hasKleff) ? aw / std::sqrt(kleff) : -1;
	m_awDleffRatio = (hasAw && hasDleff) ? aw / std::sqrt(dleff) : -1;
}


// Changes the given material in place and can throw partway through, so the caller hands in a
// copy. The three flags report which groups of functions exist, and so which editors need new
// content. Only the first entry of each transport list is scaled.
void KorMaterialEditWidget::scaleToThetaEff(PORA::Material & material, double thetaEff, bool & storageScaled,
	bool & liquidScaled, bool & lambdaScaled) const
{
	ZEK::LinearSpline * storage = material.m_moistureStorage.m_functions;
	ZEK::LinearSpline & thetalPc = storage[PORA::MoistureStorage::F_Thetal_pC_de];
	ZEK::LinearSpline & pcThetal = storage[PORA::MoistureStorage::F_pC_Thetal_de];
	ZEK::LinearSpline & thetalRH = storage[PORA::MoistureStorage::F_Thetal_RH];
	storageScaled = !thetalPc.empty() || !pcThetal.empty() || !thetalRH.empty();
	// As used here, the first flag selects the x axis and the second the first point of the curve.
	// Theta_l(pC) starts saturated, so its first y value goes to thetaEff; the reverse curve has
	// moisture on x and is saturated at its last point. Empty splines are passed as well.
	ScaleSplineFnc(thetalPc, false, true, thetaEff);
	ScaleSplineFnc(pcThetal, true, false, thetaEff);
	// the isotherm starts at RH 0 with no moisture: its saturated end is scaled
	ScaleSplineFnc(thetalRH, false, false, thetaEff);
	if (storageScaled) {
		// prepareCalculation works on the material it is given, so a throwaway copy is used and
		// only the resulting moisture content reaches the real one.
		PORA::Material probe = material;
		probe.m_moistureStorage.prepareCalculation(probe, true);
		// Theta_80 follows from the storage function, so it is read again from the scaled curve.
		// Only the value is set; a parameter without a name still counts as absent.
		material.m_paraStorage[PORA::Material::MP_THETA_80].value = probe.m_moistureStorage.Thetal_pl(PL_RH80, T_RH80);
	}

	ZEK::LinearSpline & lgKl = material.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKl_Thetal];
	ZEK::LinearSpline & lgDl = material.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgDl_Thetal];
	liquidScaled = !lgKl.empty() || !lgDl.empty();
	// Scales the moisture axis so that the curve ends at thetaEff. The conductivities themselves
	// change only with Kleff or Dleff.
	ScaleSplineFnc(lgKl, true, false, thetaEff);
	ScaleSplineFnc(lgDl, true, false, thetaEff);

	ZEK::LinearSpline & lambda = material.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_Thetal];
	lambdaScaled = !lambda.empty();
	ScaleSplineFnc(lambda, true, false, thetaEff);
}


// Central entry for changes of a base parameter. The order of the stages matters: reject what
// cannot be edited, clear, create an absent parameter, and only then change an existing one, where
// an old value is there to scale from. False means that the change was refused or that a linked
// change failed. Calls from one linked parameter to another pass ask as false, which keeps Aw and
// Kleff or Dleff from calling each other in turn.
bool KorMaterialEditWidget::changeBaseParameter(int group, int index, double value, bool ask) {
	ZEK::Parameter * p = parameter(group, index);
	if (p == nullptr)
		return false;
	// parameters without row in the table
	if ((group == 0 && index == PORA::Material::MP_THETA_LIM_HYG)
		|| (group == 1 && index >= PORA::Material::MP_LAMBDA_V && index <= PORA::Material::MP_KG_W))
	{
		return false;
	}

	// A value of -9999 clears the parameter, while -9998 itself is still taken as a value. This
	// comes before the creation branch, so clearing an absent parameter does not create it.
	if (value < CLEAR_LIMIT) {
		p->clear();
		updateBasicPropertiesTable();
		if (group == 1 && index == PORA::Material::MP_LAMBDA)
			m_ui->widgetThermalTransport->updateContent();
		// Without Aw there is nothing to relate Kleff and Dleff to, so both links are dropped.
		if (group == 1 && index == PORA::Material::MP_AW)
			m_awKleffRatio = m_awDleffRatio = -1;
		if (group == 1 && index == PORA::Material::MP_MEW)
			m_ui->widgetVaporTransport->updateContent();
		if (group == 1 && index == PORA::Material::MP_KG)
			m_ui->widgetAirTransport->updateContent();
		return true;
	}

	// Theta_80 is derived from the storage function and cannot be entered. The test stands after
	// the clearing branch, so it can still be removed.
	if (group == 0 && index == PORA::Material::MP_THETA_80)
		return false;

	// A new parameter has no old value, so existing functions are not scaled here; only the links
	// and the displays are brought up to date.
	if (p->name.empty()) {
		*p = ZEK::Parameter(PORA::KeywordList::Keyword(GROUP_ENUMS[group], index), 0, creationUnit(group, index));
		p->value = value;
		updateBasicPropertiesTable();
		if (group == 1) {
			switch (index) {
				case PORA::Material::MP_LAMBDA:
					m_ui->widgetThermalTransport->updateContent();
					Panelo::Dialogs::information(this, tr("Lambda changed"), tr("Change of base parameter lambda doesn't "
						"lead to a scaling of an existing lambda(Thetal) or lambda(T) function"));
					break;
				case PORA::Material::MP_AW:
					// Kleff or Dleff may have been there before Aw, so both ratios can become
					// valid now.
					updateAwRatios();
					break;
				case PORA::Material::MP_KLEFF:
				case PORA::Material::MP_DLEFF: {
					// If Aw is still absent the link stays open; creating Aw later sets it through
					// updateAwRatios.
					const bool hasAw = !m_material.m_paraTransport[PORA::Material::MP_AW].name.empty();
					if (hasAw) {
						const double ratio = parameterValue(1, PORA::Material::MP_AW) / std::sqrt(value);
						(index == PORA::Material::MP_KLEFF ? m_awKleffRatio : m_awDleffRatio) = ratio;
					}
				} break;
				case PORA::Material::MP_KG:
					m_ui->widgetAirTransport->updateContent();
					break;
				default:
					break;
			}
		}
		return true;
	}

	// Taken before any case overwrites the parameter, because the µ and sd cases need the factor
	// value / old afterwards.
	const double old = p->value;
	// Mechanical parameters have no linked parameter or function here, so storing the value is
	// enough.
	if (group == 2) {
		p->value = value;
		updateBasicPropertiesTable();
		return true;
	}

	if (group == 0) {
		switch (index) {
			case PORA::Material::MP_RHO:
			case PORA::Material::MP_CE:
				if (!unchanged(old, value)) {
					p->value = value;
					updateBasicPropertiesTable();
				}
				return true;
			case PORA::Material::MP_THETA_CAP:
				p->value = value;
				updateBasicPropertiesTable();
				return true;
			case PORA::Material::MP_THETA_POR:
				// Porosity and effective saturation limit each other and carry functions with
				// them, so they have methods of their own.
				return changePorosity(value, ask);
			case PORA::Material::MP_THETA_EFF:
				return changeEffectiveSaturation(value, ask);
			default:
				return false;
		}
	}

	// transport parameters
	PORA::MoistureTransport & transport = m_material.m_moistureTransport[0];
	// References into m_material: scaling through them changes the edited material directly.
	ZEK::LinearSpline & lgKv = transport.m_functions[PORA::MoistureTransport::F_lgKv_Thetal];
	ZEK::LinearSpline & mewRH = transport.m_functions[PORA::MoistureTransport::F_mew_RH];
	switch (index) {
		case PORA::Material::MP_LAMBDA_DESIGN:
			if (!unchanged(old, value)) {
				p->value = value;
				updateBasicPropertiesTable();
			}
			return true;

		case PORA::Material::MP_LAMBDA:
			// The value is left alone within the tolerance, but the editor is refreshed and the
			// message appears in either case.
			if (!unchanged(old, value))
				p->value = value;
			updateBasicPropertiesTable();
			m_ui->widgetThermalTransport->updateContent();
			Panelo::Dialogs::information(this, tr("Lambda changed"), tr("Change of base parameter lambda doesn't "
				"lead to a scaling of an existing lambda(Thetal) or lambda(T) function"));
			return true;

		case PORA::Material::MP_AW:
			if (old == value)
				return true;
			// Stored before the linked calls, which do not set Aw again because they run with ask
			// as false.
			p->value = value;
			updateBasicPropertiesTable();
			if (ask) {
				if (m_awKleffRatio > 0 && Panelo::Dialogs::question(this, tr("Change Aw"), tr("Change of Aw should lead "
					"to change of Kleff and scaling of liquid conductivity function. Should we change these too?")))
				{
					// Reverses the ratio: with a ratio of 1000, raising Aw from 0.1 to 0.2 moves
					// Kleff from 1e-8 to (0.2 / 1000)^2 = 4e-8. Doubling Aw thus means four times
					// Kleff, and the ratio itself stays valid.
					const double kleff = std::pow(value / m_awKleffRatio, 2);
					if (!changeBaseParameter(1, PORA::Material::MP_KLEFF, kleff, false))
						return false;
				}
				if (m_awDleffRatio > 0 && Panelo::Dialogs::question(this, tr("Change Aw"), tr("Change of Aw should lead "
					"to change of Dleff and scaling of liquid conductivity function. Should we change these too?")))
				{
					const double dleff = std::pow(value / m_awDleffRatio, 2);
					if (!changeBaseParameter(1, PORA::Material::MP_DLEFF, dleff, false))
						return false;
				}
			}
			return true;

		case PORA::Material::MP_KLEFF:
		case PORA::Material::MP_DLEFF: {
			if (old == value)
				return true;
			const bool kleff = (index == PORA::Material::MP_KLEFF);
			p->value = value;
			updateBasicPropertiesTable();
			// The answer decides both about Aw and about scaling the liquid function, whereas ask
			// guards only the step back to Aw.
			const bool yes = kleff
				? Panelo::Dialogs::question(this, tr("Change Kleff"), tr("Change of Kleff should lead to change of Aw "
					"and scaling of liquid conductivity function. Should we change these too?"))
				: Panelo::Dialogs::question(this, tr("Change Dleff"), tr("Change of Dleff should lead to change of Aw "
					"and scaling of liquid conductivity function. Should we change these too?"));
			const double ratio = kleff ? m_awKleffRatio : m_awDleffRatio;
			if (ask && ratio > 0 && yes) {
				// The same relation the other way round: Kleff 4e-8 with a ratio of 1000 gives Aw
				// = 2e-4 * 1000 = 0.2.
				if (!changeBaseParameter(1, PORA::Material::MP_AW, std::sqrt(value) * ratio, false))
					return false;
			}
			ZEK::LinearSpline & liquid = transport.m_functions[kleff ? PORA::MoistureTransport::F_lgKl_Thetal
				: PORA::MoistureTransport::F_lgDl_Thetal];
			if (yes && !liquid.empty()) {
				// The function holds decimal logarithms, so the target has to be one too: 1e-8
				// becomes -8. It applies to the last point, the saturated end.
				ScaleSplineFnc(liquid, false, false, std::log10(value));
				m_ui->widgetLiquidTransport->updateContent();
			}
			return true;
		}

		case PORA::Material::MP_MEW: {
			if (unchanged(old, value))
				return true;
			p->value = value;
			// The new µ is kept even if the user declines; the answer concerns only the scaling.
			if (Panelo::Dialogs::question(this, tr("Change µ"), tr("Change of µ should lead to change of vapor "
				"transport function. Should we proceed with this scaling?")))
			{
				if (!lgKv.empty())
					ScaleSplineFnc(lgKv, false, true, lgKvFromMew(value));
				if (!mewRH.empty()) {
					// µ(RH) is scaled by the same factor as the parameter instead of being set to
					// it: with µ going from 10 to 20, a first value of 12 becomes 24. The curve
					// may therefore start at a value other than the parameter.
					ScaleSplineFnc(mewRH, false, true, mewRH.y().front() * value / old);
					// The sd-value is proportional to µ for a given thickness, so it takes the
					// same factor, here 0.5 to 1.0 when µ doubles.
					ZEK::Parameter & sd = m_material.m_paraTransport[PORA::Material::MP_SD];
					if (!sd.name.empty())
						sd.value *= value / old;
				}
			}
			m_ui->widgetVaporTransport->updateContent();
			updateBasicPropertiesTable();
			return true;
		}

		case PORA::Material::MP_SD: {
			if (unchanged(old, value))
				return true;
			const bool yes = Panelo::Dialogs::question(this, tr("Change sd-value"), tr("Change of sd-value should lead "
				"to change of µ-value and scaling of vapor transport function. Should we proceed with this scaling?"));
			p->value = value;
			if (yes) {
				bool scaled = false;
				// µ is changed directly rather than through changeBaseParameter, whose µ case
				// would ask again and scale the same functions a second time.
				ZEK::Parameter & mew = m_material.m_paraTransport[PORA::Material::MP_MEW];
				if (!mew.name.empty()) {
					mew.value *= value / old;
					// without a µ there is nothing to derive the vapour permeability from
					if (!lgKv.empty()) {
						// Uses µ after its update, so the dry end of Kv matches the new sd-value.
						ScaleSplineFnc(lgKv, false, true, lgKvFromMew(mew.value));
						scaled = true;
					}
				}
				// Needs only the factor between new and old sd-value, so it also works when µ is
				// absent.
				if (!mewRH.empty()) {
					ScaleSplineFnc(mewRH, false, true, mewRH.y().front() * value / old);
					scaled = true;
				}
				if (scaled)
					m_ui->widgetVaporTransport->updateContent();
			}
			updateBasicPropertiesTable();
			return true;
		}

		case PORA::Material::MP_KG: {
			if (old != value) {
				p->value = value;
				updateBasicPropertiesTable();
				ZEK::LinearSpline & kg = m_material.m_airTransport[0].m_functions[PORA::AirTransport::F_Kg_Thetal];
				if (!kg.empty() && Panelo::Dialogs::question(this, tr("Change Kg"), tr("Change of Kg should lead to "
					"scaling of Kg(Thetal) function. Should we change these too?")))
				{
					// Kg(Thetal) holds plain values, not logarithms, so its first point takes the
					// new value directly.
					ScaleSplineFnc(kg, false, true, value);
				}
			}
			m_ui->widgetAirTransport->updateContent();
			return true;
		}

		default:
			return false;
	}
}


// Sets a porosity and offers to stretch the functions whose moisture axis ends there. Declining
// the scaling keeps the new porosity and still counts as success.
bool KorMaterialEditWidget::changePorosity(double value, bool ask) {
	ZEK::Parameter & por = m_material.m_paraStorage[PORA::Material::MP_THETA_POR];
	if (unchanged(por.value, value))
		return true;
	const ZEK::Parameter & eff = m_material.m_paraStorage[PORA::Material::MP_THETA_EFF];
	// The pores must hold at least the effective saturation: with Theta_Eff 0.35 a porosity of
	// 0.30 is refused. A call with ask as false skips this, as when changeEffectiveSaturation
	// raises the porosity to its own new value.
	if (ask && !eff.name.empty() && value < eff.value) {
		Panelo::Dialogs::critical(this, tr("Error change base parameter"),
			tr("Cannot set new value (%L1) for Theta_Por").arg(value, 0, 'g', QLocale::FloatingPointShortest));
		// Nothing has been stored yet, so refreshing the table puts the old number back in place
		// of the refused one.
		updateBasicPropertiesTable();
		return false;
	}
	por.value = value;
	updateBasicPropertiesTable();

	ZEK::LinearSpline & lgKv = m_material.m_moistureTransport[0].m_functions[PORA::MoistureTransport::F_lgKv_Thetal];
	ZEK::LinearSpline & kg = m_material.m_airTransport[0].m_functions[PORA::AirTransport::F_Kg_Thetal];
	if (lgKv.empty() && kg.empty())
		return true;
	if (!Panelo::Dialogs::question(this, tr("Function scaling."), tr("Change of porosity should lead to scaling of "
		"Kv(Thetal) and Kg(Thetal) function.") + tr("Should these functions be scaled?")))
	{
		return true;
	}
	QString notice = tr("Theta_Por was changed hence the following functions must be changed\n");
	if (!lgKv.empty())
		notice += tr("\n - Vapor conductivity Kv(Theta_l)");
	if (!kg.empty())
		notice += tr("\n - Air permeability Kg(Theta_l)");
	// Without settings only the notice is left out; the scaling goes ahead.
	if (m_settings != nullptr)
		m_settings->showDoNotShowAgainMessage(this, "Material_Theta_Por_Scaling", tr("Theta_Por changed."), notice);
	if (!lgKv.empty()) {
		// Vapour and air functions run up to full pores, so their moisture axis is scaled to end
		// at the porosity, while the liquid functions end at Theta_Eff.
		ScaleSplineFnc(lgKv, true, false, value);
		m_ui->widgetVaporTransport->updateContent();
	}
	if (!kg.empty()) {
		ScaleSplineFnc(kg, true, false, value);
		m_ui->widgetAirTransport->updateContent();
	}
	return true;
}


bool KorMaterialEditWidget::changeEffectiveSaturation(double value, bool ask) {
	ZEK::Parameter & eff = m_material.m_paraStorage[PORA::Material::MP_THETA_EFF];
	if (unchanged(eff.value, value))
		return true;
	// a scaling that fails takes the whole change back
	const PORA::Material before = m_material;
	// Set after the copy in before was made, so that copy still has the old saturation and
	// porosity for the way back.
	eff.value = value;
	// Keeps the porosity at or above the saturation: Theta_Eff 0.45 with porosity 0.40 raises the
	// porosity to 0.45. Going through changeBaseParameter also covers a porosity that has to be
	// created first.
	if (ask && value > parameterValue(0, PORA::Material::MP_THETA_POR)) {
		if (!changeBaseParameter(0, PORA::Material::MP_THETA_POR, value, false))
			return false;
	}
	updateBasicPropertiesTable();

	const ZEK::LinearSpline * storage = m_material.m_moistureStorage.m_functions;
	const ZEK::LinearSpline * transport = m_material.m_moistureTransport[0].m_functions;
	// Refers to the splines without owning them, so the entries are good only as long as the
	// functions in m_material stay in place.
	struct Scaled {
		const ZEK::LinearSpline &	m_spline;
		const char *				m_line;
	};
	// QT_TR_NOOP only marks the lines for translation; tr() in the loop below fetches the
	// translated text.
	const Scaled FUNCTIONS[] = {
		{ storage[PORA::MoistureStorage::F_Thetal_pC_de],	QT_TR_NOOP("\n - Moisture retention Theta_l(pC)") },
		{ storage[PORA::MoistureStorage::F_pC_Thetal_de],	QT_TR_NOOP("\n - Reverse moisture retention pC(Theta_l)") },
		{ storage[PORA::MoistureStorage::F_Thetal_RH],		QT_TR_NOOP("\n - Sorption isotherm Theta_l(RH)") },
		{ transport[PORA::MoistureTransport::F_lgKl_Thetal],	QT_TR_NOOP("\n - Liquid conductivity Kl(Theta_l)") },
		{ transport[PORA::MoistureTransport::F_lgDl_Thetal],	QT_TR_NOOP("\n - Liquid diffusivity Dl(Theta_l)") },
		{ m_material.m_thermalTransport[0].m_functions[PORA::ThermalTransport::F_lambda_Thetal],
			QT_TR_NOOP("\n - Thermal conductivity Lambda(Theta_l)") }
	};
	QString notice = tr("Theta_Eff was changed hence the following functions must be changed\n");
	bool anyPresent = false;
	for (const Scaled & f : FUNCTIONS) {
		if (!f.m_spline.empty()) {
			notice += tr(f.m_line);
			anyPresent = true;
		}
	}
	// Without any of these functions only the parameters change, so there is nothing to ask about.
	if (!anyPresent)
		return true;
	if (!Panelo::Dialogs::question(this, tr("Function scaling."), tr("Change of ThetaEff should lead to scaling of "
		"moisture storage, liquid conductivity and thermal conductivity functions.") + tr("Should these functions be scaled?")))
	{
		return true;
	}
	if (m_settings != nullptr)
		m_settings->showDoNotShowAgainMessage(this, "Material_Theta_Eff_Scaling", tr("Theta_Eff changed."), notice);

	// The scaling runs on a copy, so an exception halfway through leaves no half-scaled functions
	// in m_material.
	PORA::Material scaled = m_material;
	bool storageScaled = false;
	bool liquidScaled = false;
	bool lambdaScaled = false;
	try {
		scaleToThetaEff(scaled, value, storageScaled, liquidScaled, lambdaScaled);
	}
	catch (ZEK::Exception & ex) {
		// Discarding the copy would not be enough: m_material already has the new saturation and
		// perhaps a new porosity with scaled vapour and air functions. That is why the whole state
		// is restored and all six editors are refreshed.
		m_material = before;
		updateBasicPropertiesTable();
		for (KorMaterialChartTableWidget * editor : { m_ui->widgetMoistureStorage, m_ui->widgetIceCalculation,
			 m_ui->widgetLiquidTransport, m_ui->widgetThermalTransport, m_ui->widgetVaporTransport, m_ui->widgetAirTransport })
		{
			editor->updateContent();
		}
		Panelo::Dialogs::critical(this, tr("Error change base parameter"), QString::fromStdString(ex.what()));
		return false;
	}
	m_material = scaled;
	// The ice calculation editor is refreshed together with the storage editor, and only when a
	// storage function was scaled.
	if (storageScaled) {
		m_ui->widgetMoistureStorage->updateContent();
		m_ui->widgetIceCalculation->updateContent();
	}
	// The table was already refreshed for the new saturation, but scaling the storage function has
	// since changed Theta_80 as well.
	updateBasicPropertiesTable();
	if (liquidScaled)
		m_ui->widgetLiquidTransport->updateContent();
	if (lambdaScaled)
		m_ui->widgetThermalTransport->updateContent();
	return true;
}
