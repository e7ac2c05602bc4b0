#!/usr/bin/env python3
"""Writes SampleTown.wac, a synthetic hourly outdoor climate of one year for the WallHM example, and
FacadeSW_Radiation.ccd, the short-wave radiation on its south-west facade (vertical, 225 Deg).

The values are invented (smooth annual and daily cycles with seeded noise, rain showers, a simple
sun path), plausible for a temperate inland town; run again to reproduce the file bit for bit.
"""
import math
import random

LAT, LON, ELEVATION, TIMEZONE = 50.0, 10.0, 150, 1


FACADE_AZIMUTH = 225.0
ALBEDO = 0.2


def sun_position(day, hour):
    """Elevation and azimuth (from north, clockwise) of the sun in the middle of the hour, radians."""
    decl = math.radians(23.45) * math.sin(2 * math.pi * (284 + day) / 365)
    solar_hour = hour + 0.5 + (LON - 15 * TIMEZONE) / 15
    w = math.radians(15 * (solar_hour - 12))
    lat = math.radians(LAT)
    h = math.asin(math.sin(lat) * math.sin(decl) + math.cos(lat) * math.cos(decl) * math.cos(w))
    cos_az = (math.sin(decl) - math.sin(h) * math.sin(lat)) / max(math.cos(h) * math.cos(lat), 1e-9)
    az = math.acos(min(1.0, max(-1.0, cos_az)))
    return h, (az if w < 0 else 2 * math.pi - az)


def facade_radiation(h, az, glob, diffuse):
    """Global short-wave radiation on the vertical facade: direct, isotropic sky and ground parts."""
    direct_horizontal = glob - diffuse
    incidence = math.cos(h) * math.cos(az - math.radians(FACADE_AZIMUTH))
    direct = direct_horizontal / max(math.sin(h), 0.05) * max(incidence, 0.0) if h > 0 else 0.0
    return direct + 0.5 * diffuse + 0.5 * ALBEDO * glob


def main():
    rnd = random.Random(4711)
    lines = ["WAC\t1.0", "10", "Sample Town", "Synthetic climate of the WallHM example (invented values)",
             "%g\tLongitude [Deg]" % LON, "%g\tLatitude [Deg]" % LAT, "%d\tElevation [m]" % ELEVATION,
             "%d\tTime zone [h]" % TIMEZONE, "1\tTime step [h]", "8760\tNumber of values",
             "8\tNumber of columns", "TA\tHREL\tISGH\tISD\tWD\tWS\tILAH\tRN"]
    facade = ["# Short-wave radiation on the south-west facade of the WallHM example (synthetic)",
              "SWRadiationImposed W/m2"]
    weather = 0.0     # slow weather anomaly (K)
    clouds = 0.5
    wind_dir = 240.0
    rain_left = 0
    for n in range(8760):
        day, hour = n // 24 + 1, n % 24
        weather = 0.97 * weather + rnd.gauss(0, 0.45)
        clouds = min(1.0, max(0.0, 0.9 * clouds + 0.1 * 0.6 + rnd.gauss(0, 0.12)))
        if rain_left == 0 and rnd.random() < 0.012 + 0.02 * clouds:
            rain_left = rnd.randint(1, 8)
        raining = rain_left > 0
        rain = round(rnd.uniform(0.1, 2.0), 1) if raining else 0.0
        rain_left = max(0, rain_left - 1)
        if raining:
            clouds = max(clouds, 0.85)

        annual = 9.0 - 9.5 * math.cos(2 * math.pi * (day - 20) / 365)
        daily = (3.5 - 2.0 * clouds) * math.sin(2 * math.pi * (hour - 9) / 24)
        ta = annual + daily + weather
        rh = 0.82 - 0.12 * math.sin(2 * math.pi * (hour - 9) / 24) - 0.08 * math.sin(2 * math.pi * (day - 100) / 365)
        rh += 0.1 * clouds + (0.1 if raining else 0.0) + rnd.gauss(0, 0.03)
        rh = min(0.99, max(0.3, rh))

        h, az = sun_position(day, hour)
        if h > 0:
            clear = 1000 * math.sin(h) * 0.75 ** (1 / max(math.sin(h), 0.05))
            glob = clear * (1 - 0.7 * clouds ** 2)
            diffuse = min(glob, glob * (0.25 + 0.6 * clouds))
        else:
            glob = diffuse = 0.0

        wind_dir = (wind_dir + rnd.gauss(0, 15) + 0.05 * (240 - wind_dir)) % 360
        ws = max(0.0, 3.0 + 1.5 * math.sin(2 * math.pi * (day - 30) / 365) + rnd.gauss(0, 1.2) + (1.5 if raining else 0))
        tk = ta + 273.15
        eps_sky = 0.72 + 0.2 * clouds
        ilah = eps_sky * 5.67e-8 * tk ** 4
        lines.append("%.1f\t%.2f\t%d\t%d\t%d\t%.1f\t%d\t%.1f" % (ta, rh, round(glob), round(diffuse), round(wind_dir),
                                                             ws, round(ilah), rain))
        facade.append("%d %02d:30:00 %d" % (day - 1, hour, round(facade_radiation(h, az, glob, diffuse))))
    with open("SampleTown.wac", "w", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    with open("FacadeSW_Radiation.ccd", "w", newline="\n") as f:
        f.write("\n".join(facade) + "\n")


if __name__ == "__main__":
    main()
