// The course's 65 animations: titles, backgrounds and image steps.
//
// Course content, meant to be edited. Each topic lays its pictures out on the
// stage once, part by part (a home for every picture, parts that move walking
// along their path in small even steps, along the circuit's horizontal and
// vertical lines); each animation is a list of phases over those pictures,
// and each phase ends on a hold that shows the state reached. A
// combined animation ([52a]) plays the phases of its sub-animations ([52.1a]
// to [52.4a]), turning pictures in place for fewer frames where it must be
// shorter. The title animation, the short break and the gear pump [33a] are
// written out step by step. The checks at the end of this file refuse, at
// compile time, anything that breaks the course's shape or these rules.
// Titles are Windows Latin-1 ("\xF3" is "ó").
#include <utility>

#include "catalogue/animation_building.h"
#include "catalogue/animation_table.h"
#include "catalogue/content_check.h"
#include "catalogue/file_names.h"
#include "catalogue/topic_number.h"

namespace zq {
namespace {

// Background texts. The animation set-up writes into them (third character
// "D" becomes "E"), so they are the catalogue's only writable texts; animations
// with the same background share one text.
constinit char bg_titel[] = "Q3DTITEL.CMP";
constinit char bg_break[] = "BREAK.CMP";
constinit char bg_028[] = "Q3D028.CMP";
constinit char bg_077[] = "Q3D077.CMP";
constinit char bg_005_8[] = "Q3D005_8.CMP";
constinit char bg_005_7[] = "Q3D005_7.CMP";
constinit char bg_005_6[] = "Q3D005_6.CMP";
constinit char bg_005_5[] = "Q3D005_5.CMP";
constinit char bg_005_4[] = "Q3D005_4.CMP";
constinit char bg_005_3[] = "Q3D005_3.CMP";
constinit char bg_005_2[] = "Q3D005_2.CMP";
constinit char bg_005[] = "Q3D005.CMP";
constinit char bg_029[] = "Q3D029.CMP";
constinit char bg_033[] = "Q3D033.CMP";
constinit char bg_052_4[] = "Q3D052_4.CMP";
constinit char bg_052_3[] = "Q3D052_3.CMP";
constinit char bg_052_2[] = "Q3D052_2.CMP";
constinit char bg_052[] = "Q3D052.CMP";
constinit char bg_053_2[] = "Q3D053_2.CMP";
constinit char bg_053[] = "Q3D053.CMP";
constinit char bg_053_3[] = "Q3D053_3.CMP";
constinit char bg_062_7[] = "Q3D062_7.CMP";
constinit char bg_062_6[] = "Q3D062_6.CMP";
constinit char bg_062_5[] = "Q3D062_5.CMP";
constinit char bg_062_4[] = "Q3D062_4.CMP";
constinit char bg_062_3[] = "Q3D062_3.CMP";
constinit char bg_062_2[] = "Q3D062_2.CMP";
constinit char bg_062[] = "Q3D062.CMP";
constinit char bg_066_2[] = "Q3D066_2.CMP";
constinit char bg_066[] = "Q3D066.CMP";
constinit char bg_070_2[] = "Q3D070_2.CMP";
constinit char bg_070[] = "Q3D070.CMP";
constinit char bg_077_5[] = "Q3D077_5.CMP";
constinit char bg_077_4[] = "Q3D077_4.CMP";
constinit char bg_077_3[] = "Q3D077_3.CMP";
constinit char bg_077_2[] = "Q3D077_2.CMP";
constinit char bg_085_2[] = "Q3D085_2.CMP";
constinit char bg_085[] = "Q3D085.CMP";
constinit char bg_087_5[] = "Q3D087_5.CMP";
constinit char bg_087_4[] = "Q3D087_4.CMP";
constinit char bg_087_3[] = "Q3D087_3.CMP";
constinit char bg_087_2[] = "Q3D087_2.CMP";
constinit char bg_087[] = "Q3D087.CMP";
constinit char bg_096_5[] = "Q3D096_5.CMP";
constinit char bg_096_4[] = "Q3D096_4.CMP";
constinit char bg_096_2[] = "Q3D096_2.CMP";
constinit char bg_096_3[] = "Q3D096_3.CMP";
constinit char bg_096[] = "Q3D096.CMP";
constinit char bg_101[] = "Q3D101.CMP";
constinit char bg_101_2[] = "Q3D101_2.CMP";
constinit char bg_103_3[] = "Q3D103_3.CMP";
constinit char bg_103_2[] = "Q3D103_2.CMP";
constinit char bg_103[] = "Q3D103.CMP";

// clang-format off
constexpr const char* writable_backgrounds[] = {
    bg_titel, bg_break, bg_028, bg_077, bg_005_8, bg_005_7, bg_005_6, bg_005_5, bg_005_4,
    bg_005_3, bg_005_2, bg_005, bg_029, bg_033, bg_052_4, bg_052_3, bg_052_2, bg_052, bg_053_2,
    bg_053, bg_053_3, bg_062_7, bg_062_6, bg_062_5, bg_062_4, bg_062_3, bg_062_2, bg_062,
    bg_066_2, bg_066, bg_070_2, bg_070, bg_077_5, bg_077_4, bg_077_3, bg_077_2, bg_085_2,
    bg_085, bg_087_5, bg_087_4, bg_087_3, bg_087_2, bg_087, bg_096_5, bg_096_4, bg_096_2,
    bg_096_3, bg_096, bg_101, bg_101_2, bg_103_3, bg_103_2, bg_103,
};
// clang-format on

// Pictures of the title animation and of the short break.
constexpr char tit01[] = "Q3DTIT01.CMP";
constexpr char tit02[] = "Q3DTIT02.CMP";
constexpr char tit03[] = "Q3DTIT03.CMP";
constexpr char tit04[] = "Q3DTIT04.CMP";
constexpr char pause01[] = "PAUSE01.CMP";
constexpr char pause02[] = "PAUSE02.CMP";
constexpr char pause03[] = "PAUSE03.CMP";
constexpr char pause04[] = "PAUSE04.CMP";
constexpr char pause05[] = "PAUSE05.CMP";
constexpr char pause06[] = "PAUSE06.CMP";

// Picture names by topic: pictures_028[1] is "Q3D02801.CMP".
constexpr PictureNames pictures_005 = picture_names(5);
constexpr PictureNames pictures_028 = picture_names(28);
constexpr PictureNames pictures_029 = picture_names(29);
constexpr PictureNames pictures_033 = picture_names(33);
constexpr PictureNames pictures_052 = picture_names(52);
constexpr PictureNames pictures_053 = picture_names(53);
constexpr PictureNames pictures_062 = picture_names(62);
constexpr PictureNames pictures_066 = picture_names(66);
constexpr PictureNames pictures_070 = picture_names(70);
constexpr PictureNames pictures_077 = picture_names(77);
constexpr PictureNames pictures_085 = picture_names(85);
constexpr PictureNames pictures_087 = picture_names(87);
constexpr PictureNames pictures_096 = picture_names(96);
constexpr PictureNames pictures_101 = picture_names(101);
constexpr PictureNames pictures_103 = picture_names(103);

// Position 0, the title animation: the course logo settles with a flicker.
constexpr AnimStep title_animation[] = {
    background(bg_titel, 6),
    image(tit04, 277, 336, 0),
    image(tit01, 277, 339, 1),
    image(tit03, 276, 335, 1),
    image(tit02, 277, 336, 3),
    image(tit04, 277, 336, 9),
    image(tit02, 277, 336, 0),
    image(tit03, 276, 335, 3),
    image(tit04, 277, 336, 12),
    loop(1),
    end_step(),
};

// Position 1, [118a], the short break: a small figure stretching, over and over.
constexpr AnimStep anim_118a[] = {
    background(bg_break),
    image(pause01, 267, 50, 0),
    image(pause02, 271, 47, 0),
    image(pause03, 270, 47, 0),
    image(pause04, 274, 50, 0),
    image(pause05, 271, 50, 0),
    image(pause06, 277, 46, 0),
    loop(99),
    end_step(),
};

// Position 14, [33a], the internal gear pump: five pictures of the gear set
// turning in place.
constexpr AnimStep anim_33a[] = {
    background(bg_033),
    image(pictures_033, 1, 224, 148, 0),
    image(pictures_033, 2, 224, 148, 0),
    image(pictures_033, 3, 224, 148, 0),
    image(pictures_033, 4, 224, 148, 0),
    image(pictures_033, 5, 223, 148, 0),
    loop(19),
    end_step(),
};

// The topics' stages and phases are laid out by hand, one part or phase per
// line where it helps reading. Every part of a machine states where it
// starts; the comments say which pictures show it.
// clang-format off
// [28a] Laminar and turbulent flow: a straight front runs along the upper
// pipe; in the lower pipe the flow is faster, turns turbulent, and its front
// runs ahead with eddies swirling behind it.
constexpr Stage stage_028 = stage(pictures_028, {
    part(253, 195, walk(13, 5, 0)),  // 1-13 laminar front along the upper pipe
    part(253, 235, walk(8, 10, 0)),  // 14-21 turbulent front along the lower pipe, twice as fast
    part(303, 235, spot(5)),         // 22-26 eddies behind the turbulent front
});
constexpr auto anim_28a = sequence<34>(bg_028, stage_028, {
    run(1, 13, 0, 15),
    run(14, 21, 0, 15),
    turn(22, 26, 10, 0, 15),
}, 4);

// [29] Cavitation: the flow speeds up into the narrow passage (the same
// flow through a smaller section), vapour bubbles form there where the
// pressure is lowest and collapse where the pipe widens again.
constexpr Stage stage_029 = stage(pictures_029, {
    part(150, 260, {walk(12, 5, 0),   // 1-12 flow front in the wide pipe
                    walk(4, 10, 0)}), // 13-16 the front in the narrow passage, twice as fast
    part(210, 260, walk(6, 10, 0)),   // 17-22 vapour bubbles forming in the passage, carried along
    part(270, 260, spot(6)),          // 23-28 bubbles collapsing where the pipe widens
});
constexpr auto anim_29a = sequence<37>(bg_029, stage_029, {
    run(1, 16, 1, 15),
    run(17, 22, 1, 15),
    turn(23, 28, 12, 0, 30),
}, 2);

// [5] Components working together, one part of the circuit at a time: the
// pump draws oil from the tank, the pressure line feeds the directional
// valve, the oil drives the cylinder, and the oil the piston pushes out
// leaves the cylinder's rod-end port for the tank. [5a] plays all eight parts.
constexpr Stage stage_005 = stage(pictures_005, {
    part(230, 350, walk(14, 0, -6)), // 1-14 suction: oil rises from the tank
    part(230, 260, spot(3)),         // 15-17 the pump turning
    part(218, 260, walk(4, -8, 0)),  // 18-21 pressure line to the valve
    part(180, 260, walk(3, -4, 0)),  // 22-24 valve spool shifting
    part(166, 272, walk(13, 0, 6)),  // 25-37 oil flowing down to the cylinder's cap end
    part(172, 350, {walk(3, 3, 0),   // 38-40 piston starting to move
                    walk(4, 6, 0)}), // 41-44 piston rod running out
    part(208, 344, walk(3, 10, 0)),  // 45-47 return oil from the rod-end port into the tank
});
constexpr Phase suction_5_1 = run(1, 14, 1, 15);
constexpr Phase pump_5_2 = turn(15, 17, 3, 1, 16);
constexpr Phase pressure_line_5_3 = run(18, 21, 1, 15);
constexpr Phase valve_5_4 = run(22, 24, 2, 18);
constexpr Phase to_cylinder_5_5 = run(25, 37, 0, 15);
constexpr Phase piston_5_6 = run(38, 40, 2, 16);
constexpr Phase rod_5_7 = run(41, 44, 1, 20);
constexpr Phase return_5_8 = run(45, 47, 1, 26);
constexpr auto anim_5_8a = sequence<6>(bg_005_8, stage_005, {return_5_8}, 0);
constexpr auto anim_5_7a = sequence<7>(bg_005_7, stage_005, {rod_5_7}, 0);
constexpr auto anim_5_6a = sequence<6>(bg_005_6, stage_005, {piston_5_6}, 0);
constexpr auto anim_5_5a = sequence<16>(bg_005_5, stage_005, {to_cylinder_5_5}, 0);
constexpr auto anim_5_4a = sequence<6>(bg_005_4, stage_005, {valve_5_4}, 0);
constexpr auto anim_5_3a = sequence<7>(bg_005_3, stage_005, {pressure_line_5_3}, 0);
constexpr auto anim_5_2a = sequence<6>(bg_005_2, stage_005, {pump_5_2}, 0);
constexpr auto anim_5_1a = sequence<17>(bg_005, stage_005, {suction_5_1}, 0);
constexpr auto anim_5a = sequence<50>(bg_005, stage_005, {
    suction_5_1, pump_5_2, pressure_line_5_3, valve_5_4,
    to_cylinder_5_5, piston_5_6, rod_5_7, return_5_8,
}, 1);

// [52] 4/3-way valve with closed centre: the pump running against the
// closed centre, the spool shifted to the left, back to the centre where it
// holds with every port blocked, then shifted to the right.
constexpr Stage stage_052 = stage(pictures_052, {
    part(120, 300, spot(4)),          // 1-4 the pump turning
    part(126, 292, {walk(4, 0, -8),   // 5-8 pressure line up from the pump
                    walk(7, 12, 0)}), // 9-15 and along to the valve
    part(236, 250, walk(5, -4, 0)),   // 16-20 spool shifting to the left of the centre
    part(216, 240, walk(5, 0, -6)),   // 21-25 oil to port A
    part(224, 250, {walk(4, 4, 0),    // 26-29 spool sliding back
                    spot(7)}),        // 30-36 the spool in the centre, ports blocked
    part(242, 250, walk(10, 2, 0)),   // 37-46 spool shifting to the right
    part(300, 244, spot(4)),          // 47-50 oil to port B, the gauge needle swinging
});
constexpr Phase pump_52_1 = turn(1, 4, 8, 0, 15);
constexpr Phase pressure_52_1 = run(5, 15, 1, 16);
constexpr Phase spool_left_52_2 = run(16, 20, 1, 15);
constexpr Phase port_a_52_2 = run(21, 25, 1, 18);
constexpr Phase centre_52_3 = run(26, 36, 1, 20);
constexpr Phase spool_right_52_4 = run(37, 46, 0, 15);
constexpr Phase port_b_52_4 = turn(47, 50, 10, 1, 22);
constexpr auto anim_52_4a = sequence<23>(bg_052_4, stage_052, {spool_right_52_4, port_b_52_4}, 0);
constexpr auto anim_52_3a = sequence<14>(bg_052_3, stage_052, {centre_52_3}, 0);
constexpr auto anim_52_2a = sequence<13>(bg_052_2, stage_052, {spool_left_52_2, port_a_52_2}, 0);
constexpr auto anim_52_1a = sequence<22>(bg_052, stage_052, {pump_52_1, pressure_52_1}, 0);
constexpr auto anim_52a = sequence<62>(bg_052, stage_052, {
    turn(1, 4, 7, 0, 15), pressure_52_1,
    spool_left_52_2, port_a_52_2,
    centre_52_3,
    spool_right_52_4, port_b_52_4,
}, 0);

// [53] 4/2-way spool valve: oil from P to A and from B down to the tank,
// the spool shifting under its actuation, then P to B and A down to the tank.
constexpr Stage stage_053 = stage(pictures_053, {
    part(150, 200, walk(14, 6, 0)),  // 1-14 oil from P to A
    part(240, 188, spot(4)),         // 15-18 the actuator pulsing on the spool
    part(234, 230, walk(12, 0, 6)),  // 19-30 oil from B down to the tank
    part(150, 180, walk(14, 6, 0)),  // 31-44 spool shifted: oil from P to B
    part(270, 188, spot(4)),         // 45-48 the return spring held compressed
    part(222, 254, walk(8, 0, 6)),   // 49-56 oil from A down to the tank
});
constexpr Phase p_to_a_53_1 = run(1, 14, 0, 15);
constexpr Phase return_b_53_1 = run(19, 30, 1, 16);
constexpr Phase p_to_b_53_2 = run(31, 44, 0, 15);
constexpr Phase return_a_53_2 = run(49, 56, 1, 20);
constexpr auto anim_53_2a = sequence<55>(bg_053_2, stage_053, {
    p_to_b_53_2, turn(45, 48, 30, 0, 15), return_a_53_2,
}, 0);
constexpr auto anim_53_1a = sequence<59>(bg_053, stage_053, {
    p_to_a_53_1, turn(15, 18, 30, 0, 15), return_b_53_1,
}, 0);
constexpr auto anim_53a = sequence<68>(bg_053_3, stage_053, {
    p_to_a_53_1, turn(15, 18, 8, 0, 15), return_b_53_1,
    p_to_b_53_2, turn(45, 48, 9, 0, 15), return_a_53_2,
}, 0);

// [62] Pilot-operated pressure relief valve: pressure rises under the main
// spool and the pilot poppet starts to chatter; the main spool lifts and oil
// escapes to the tank; then the pilot valve's setting (screw and spring), its
// poppet opening, the pilot oil draining, and the main spool closing again
// on the seat it lifted from.
constexpr Stage stage_062 = stage(pictures_062, {
    part(270, 250, walk(15, 6, 0)),   // 1-15 pressure rising along the inlet under the main spool
    part(420, 180, spot(6)),          // 16-21 the pilot poppet chattering on its seat
    part(360, 200, walk(3, 0, -4)),   // 22-24 main spool lifting
    part(372, 220, walk(16, 0, 10)),  // 25-40 oil escaping down to the tank
    part(372, 378, spot(3)),          // 41-43 the tank at the bottom edge, its level settling
    part(420, 120, spot(8)),          // 44-51 the pilot valve's adjusting screw turning
    part(420, 128, walk(10, 0, 5)),   // 52-61 its spring compressing
    part(420, 182, walk(5, 0, -2)),   // 62-66 its poppet lifting off the seat
    part(440, 180, {walk(4, 6, 0),    // 67-70 pilot oil leaving the pilot valve
                    walk(8, 0, 12),   // 71-78 and draining down the drain line
                    spot(3)}),        // 79-81 drain flow joining the tank line
    part(360, 192, {walk(4, 0, 2),    // 82-85 main spool closing
                    spot(11)}),       // 86-96 back on its seat, the flow stopping
    part(270, 40, spot(3)),           // 97-99 pressure gauge settling
});
constexpr Phase inlet_62_1 = run(1, 15, 0, 15);
constexpr Phase pilot_62_1 = turn(16, 21, 6, 1, 18);
constexpr Phase spool_62_2 = run(22, 24, 2, 20);
constexpr Phase escape_62_3 = run(25, 40, 0, 15);
constexpr Phase tank_62_3 = turn(41, 43, 6, 1, 16);
constexpr Phase spring_62_4 = run(52, 61, 1, 22);
constexpr Phase relief_62_5 = run(62, 66, 1, 26);
constexpr Phase drain_62_6 = run(67, 78, 0, 15);
constexpr Phase closing_62_7 = run(82, 96, 0, 15);
constexpr auto anim_62_7a = sequence<26>(bg_062_7, stage_062, {closing_62_7, turn(97, 99, 8, 1, 20)}, 0);
constexpr auto anim_62_6a = sequence<24>(bg_062_6, stage_062, {drain_62_6, turn(79, 81, 9, 1, 18)}, 0);
constexpr auto anim_62_5a = sequence<8>(bg_062_5, stage_062, {relief_62_5}, 0);
constexpr auto anim_62_4a = sequence<29>(bg_062_4, stage_062, {turn(44, 51, 16, 0, 15), spring_62_4}, 0);
constexpr auto anim_62_3a = sequence<25>(bg_062_3, stage_062, {escape_62_3, tank_62_3}, 0);
constexpr auto anim_62_2a = sequence<6>(bg_062_2, stage_062, {spool_62_2}, 0);
constexpr auto anim_62_1a = sequence<24>(bg_062, stage_062, {inlet_62_1, pilot_62_1}, 0);
constexpr auto anim_62a = sequence<108>(bg_062, stage_062, {
    inlet_62_1, pilot_62_1,
    spool_62_2,
    escape_62_3, tank_62_3,
    turn(44, 51, 8, 0, 15), spring_62_4,
    relief_62_5,
    drain_62_6, turn(79, 81, 3, 1, 18),
    closing_62_7, turn(97, 99, 6, 1, 20),
}, 2);

// [66] Sequence valve: the first cylinder, standing at the left edge, runs
// out; once it is home the pressure in its supply line rises to the
// sequence valve, which opens, and the second cylinder follows.
constexpr Stage stage_066 = stage(pictures_066, {
    part(0, 240, walk(12, 0, -6)),   // 1-12 first cylinder's rod running out
    part(20, 256, walk(6, 8, 0)),    // 13-18 pressure rising along the supply line to the valve
    part(72, 250, walk(6, 0, -4)),   // 19-24 sequence valve opening
    part(84, 200, walk(12, 6, 0)),   // 25-36 second cylinder running out
});
constexpr Phase first_cylinder_66_1 = run(1, 12, 0, 15);
constexpr Phase supply_66_1 = run(13, 18, 1, 15);
constexpr Phase valve_66_2 = run(19, 24, 1, 15);
constexpr Phase second_cylinder_66_2 = run(25, 36, 0, 20);
constexpr auto anim_66_2a = sequence<21>(bg_066_2, stage_066, {valve_66_2, second_cylinder_66_2}, 0);
constexpr auto anim_66_1a = sequence<21>(bg_066, stage_066, {first_cylinder_66_1, supply_66_1}, 0);
constexpr auto anim_66a = sequence<39>(bg_066, stage_066, {
    first_cylinder_66_1, supply_66_1, valve_66_2, second_cylinder_66_2,
}, 2);

// [70] Two-way flow control valve: oil through the throttle while the
// adjusting knob turns, then the reduced, slower flow past the pressure
// compensator.
constexpr Stage stage_070 = stage(pictures_070, {
    part(200, 180, walk(12, 5, 0)),  // 1-12 oil through the throttle
    part(228, 150, spot(6)),         // 13-18 adjusting knob turning
    part(266, 180, walk(12, 3, 0)),  // 19-30 reduced flow beyond the valve
    part(250, 210, spot(4)),         // 31-34 compensator piston balancing
});
constexpr Phase throttle_70_1 = run(1, 12, 1, 15);
constexpr Phase knob_70_1 = turn(13, 18, 6, 2, 16);
constexpr Phase flow_70_2 = run(19, 30, 2, 15);
constexpr Phase compensator_70_2 = turn(31, 34, 8, 1, 22);
constexpr auto anim_70_2a = sequence<23>(bg_070_2, stage_070, {flow_70_2, compensator_70_2}, 0);
constexpr auto anim_70_1a = sequence<21>(bg_070, stage_070, {throttle_70_1, knob_70_1}, 0);
constexpr auto anim_70a = sequence<41>(bg_070, stage_070, {
    throttle_70_1, knob_70_1, flow_70_2, compensator_70_2,
}, 2);

// [77] Double-acting cylinder: the directional valve switches, oil flows
// into the cap end while the gauge at the top of the circuit shows the
// pressure, the rod runs out and brakes in its end cushion, the oil the
// piston pushes out of the rod end flows back to the valve and on into the
// tank.
constexpr Stage stage_077 = stage(pictures_077, {
    part(130, 260, spot(3)),          // 1-3 solenoid pulling the spool
    part(150, 260, walk(12, 2, 0)),   // 4-15 valve spool switching
    part(176, 250, {walk(5, 0, -10),  // 16-20 oil rising from port A
                    walk(13, 8, 0)}), // 21-33 and flowing along into the cap end
    part(250, 33, spot(6)),           // 34-39 pressure gauge at the top of the circuit
    part(300, 200, {walk(13, 6, 0),   // 40-52 piston rod running out
                    spot(3)}),        // 53-55 the piston braking in its end cushion
    part(400, 220, {walk(4, 0, 10),   // 56-59 oil leaving the rod end
                    walk(20, -10, 0)}), // 60-79 and flowing back to the valve
    part(160, 276, walk(16, 0, 5)),   // 80-95 oil from the valve down to the tank
    part(160, 360, spot(4)),          // 96-99 tank level rising
});
constexpr Phase solenoid_77_4 = turn(1, 3, 6, 1, 15);
constexpr Phase switch_77_4 = run(4, 15, 0, 15);
constexpr Phase filling_77_2 = run(16, 33, 0, 15);
constexpr Phase gauge_77_2 = turn(34, 39, 25, 1, 16);
constexpr Phase rod_out_77_1 = run(40, 52, 1, 15);
constexpr Phase cushion_77_1 = turn(53, 55, 6, 1, 18);
constexpr Phase return_77_3 = run(56, 79, 0, 15);
constexpr Phase to_tank_77_5 = run(80, 95, 0, 15);
constexpr Phase tank_77_5 = turn(96, 99, 16, 1, 25);
constexpr auto anim_77a = sequence<139>(bg_077, stage_077, {
    solenoid_77_4, switch_77_4,
    filling_77_2, gauge_77_2,
    rod_out_77_1, cushion_77_1,
    return_77_3,
    to_tank_77_5, tank_77_5,
}, 1);
constexpr auto anim_77_5a = sequence<35>(bg_077_5, stage_077, {to_tank_77_5, tank_77_5}, 0);
constexpr auto anim_77_4a = sequence<21>(bg_077_4, stage_077, {solenoid_77_4, switch_77_4}, 0);
constexpr auto anim_77_3a = sequence<27>(bg_077_3, stage_077, {return_77_3}, 0);
constexpr auto anim_77_2a = sequence<46>(bg_077_2, stage_077, {filling_77_2, gauge_77_2}, 0);
constexpr auto anim_77_1a = sequence<22>(bg_077, stage_077, {rod_out_77_1, cushion_77_1}, 0);

// [85] Hydraulic motor: pressure oil reaches the motor and it turns; then
// the flow is reversed, enters the other port, and the motor turns the other
// way.
constexpr Stage stage_085 = stage(pictures_085, {
    part(120, 300, {walk(5, 0, -8),   // 1-5 pressure oil up from the pump
                    walk(7, 10, 0)}), // 6-12 and along to the motor's first port
    part(196, 252, spot(8)),          // 13-20 the motor shaft turning
    part(260, 200, {walk(6, 0, 8),    // 21-26 oil reversed, down the other line
                    walk(9, -7, 0)}), // 27-35 and along into the motor's second port
});
constexpr Phase supply_85_1 = run(1, 12, 0, 15);
constexpr Phase turning_85_1 = turn(13, 20, 24, 0, 20);
constexpr Phase reversed_85_2 = run(21, 35, 0, 15);
constexpr Phase turning_back_85_2 = turn(20, 13, 24, 0, 24);
constexpr auto anim_85_2a = sequence<42>(bg_085_2, stage_085, {reversed_85_2, turning_back_85_2}, 0);
constexpr auto anim_85_1a = sequence<39>(bg_085, stage_085, {supply_85_1, turning_85_1}, 0);
constexpr auto anim_85a = sequence<78>(bg_085, stage_085, {
    supply_85_1, turning_85_1, reversed_85_2, turning_back_85_2,
}, 1);

// [87] Controlling a single-acting cylinder: the rod runs out under pump
// pressure and slows against the load; the 3/2-way valve switches and the
// oil flows out of the cylinder back to the valve and through it to the
// tank; the spring pushes the piston back along the same row to where it
// started. [87.5a] shows a whole stroke, out and back.
constexpr Stage stage_087 = stage(pictures_087, {
    part(150, 150, {walk(16, 8, 0),   // 1-16 rod running out
                    walk(13, 2, 0)}), // 17-29 rod slowing against the load
    part(130, 264, spot(4)),          // 30-33 3/2-way valve switching
    part(140, 168, walk(15, 0, 6)),   // 34-48 oil flowing out of the cylinder back to the valve
    part(140, 276, walk(8, 0, 6)),    // 49-56 oil through the valve to the tank
    part(140, 330, spot(3)),          // 57-59 tank level rising
    part(303, 150, walk(18, -9, 0)),  // 60-77 spring pushing the piston back
    part(150, 150, spot(4)),          // 78-81 piston settling on its end stop
});
constexpr Phase rod_out_87_1 = run(1, 16, 0, 15);
constexpr Phase load_87_1 = run(17, 29, 3, 16);
constexpr Phase valve_87_2 = turn(30, 33, 4, 1, 15);
constexpr Phase oil_back_87_2 = run(34, 48, 0, 15);
constexpr Phase to_tank_87_3 = run(49, 56, 1, 15);
constexpr Phase tank_87_3 = turn(57, 59, 7, 1, 18);
constexpr Phase spring_87_4 = run(60, 77, 0, 15);
constexpr Phase end_stop_87_4 = turn(78, 81, 4, 2, 20);
constexpr Phase stroke_out_87_5 = run(1, 15, 0, 15);
constexpr Phase stroke_back_87_5 = run(64, 77, 0, 24);
constexpr auto anim_87_5a = sequence<32>(bg_087_5, stage_087, {stroke_out_87_5, stroke_back_87_5}, 0);
constexpr auto anim_87_4a = sequence<25>(bg_087_4, stage_087, {spring_87_4, end_stop_87_4}, 0);
constexpr auto anim_87_3a = sequence<18>(bg_087_3, stage_087, {to_tank_87_3, tank_87_3}, 0);
constexpr auto anim_87_2a = sequence<22>(bg_087_2, stage_087, {valve_87_2, oil_back_87_2}, 0);
constexpr auto anim_87_1a = sequence<32>(bg_087, stage_087, {rod_out_87_1, load_87_1}, 0);
constexpr auto anim_87a = sequence<117>(bg_087, stage_087, {
    rod_out_87_1, load_87_1,
    valve_87_2, oil_back_87_2,
    to_tank_87_3, tank_87_3,
    spring_87_4, end_stop_87_4,
    stroke_out_87_5, stroke_back_87_5,
}, 1);

// [96] Circuit with accumulator: the pump motor turns and the pump charges
// the accumulator, compressing its gas bladder; the check valve closes and
// the pressure switch trips; the accumulator discharges to the consumer at
// the right edge, which turns, and the oil returns to the tank; the bladder
// expands again as the accumulator's pressure falls.
constexpr Stage stage_096 = stage(pictures_096, {
    part(380, 320, spot(6)),           // 1-6 pump motor turning
    part(420, 300, walk(10, 0, -8)),   // 7-16 pump charging the accumulator
    part(420, 216, walk(3, 0, -3)),    // 17-19 gas bladder compressing
    part(380, 230, spot(3)),           // 20-22 check valve closing
    part(440, 150, walk(5, 4, 0)),     // 23-27 pressure switch tripping
    part(504, 160, walk(13, 6, 0)),    // 28-40 discharge to the consumer
    part(588, 150, spot(4)),           // 41-44 the consumer, a motor at the right edge, turning
    part(580, 176, {walk(5, 0, 12),    // 45-49 return oil down from the consumer
                    walk(9, -12, 0)}), // 50-58 and along to the tank
    part(470, 110, spot(15)),          // 59-73 the accumulator's gauge needle falling
});
constexpr Phase motor_96_1 = turn(1, 6, 6, 1, 15);
constexpr Phase charging_96_1 = run(7, 16, 0, 15);
constexpr Phase bladder_96_1 = run(17, 19, 2, 16);
constexpr Phase check_valve_96_2 = turn(20, 22, 5, 1, 15);
constexpr Phase switch_96_3 = run(23, 27, 1, 15);
constexpr Phase discharge_96_4 = run(28, 40, 0, 15);
constexpr Phase return_96_4 = run(45, 58, 1, 20);
constexpr Phase bladder_back_96_5 = run(19, 17, 1, 15);
constexpr Phase falling_96_5 = run(59, 73, 1, 22);
constexpr auto anim_96_5a = sequence<21>(bg_096_5, stage_096, {bladder_back_96_5, falling_96_5}, 0);
constexpr auto anim_96_4a = sequence<60>(bg_096_4, stage_096, {
    discharge_96_4, turn(41, 44, 30, 0, 16), return_96_4,
}, 0);
constexpr auto anim_96_2a = sequence<8>(bg_096_2, stage_096, {check_valve_96_2}, 0);
constexpr auto anim_96_3a = sequence<8>(bg_096_3, stage_096, {switch_96_3}, 0);
constexpr auto anim_96_1a = sequence<22>(bg_096, stage_096, {motor_96_1, charging_96_1, bladder_96_1}, 0);
constexpr auto anim_96a = sequence<96>(bg_096, stage_096, {
    motor_96_1, charging_96_1, bladder_96_1,
    check_valve_96_2,
    switch_96_3,
    discharge_96_4, turn(41, 44, 19, 0, 16), return_96_4,
    bladder_back_96_5, falling_96_5,
}, 0);

// [101] Differential circuit: the rod runs out with the oil from the rod end
// fed back to the cap end; the three speeds compared.
constexpr Stage stage_101 = stage(pictures_101, {
    part(200, 220, walk(11, 6, 0)),   // 1-11 rod running out
    part(270, 236, {walk(4, 0, 6),    // 12-15 rod-end oil leaving the cylinder
                    walk(8, -8, 0),   // 16-23 and fed back along to the cap-end line
                    spot(6)}),        // 24-29 the two flows meeting at the tee
    part(150, 320, walk(12, 8, 0)),   // 30-41 fast advance
    part(238, 326, walk(12, -8, 0)),  // 42-53 slow return
    part(140, 332, spot(4)),          // 54-57 pressure gauge
});
constexpr Phase rod_out_101_1 = run(1, 11, 1, 18);
constexpr Phase feedback_101_2 = run(12, 23, 0, 15);
constexpr Phase meeting_101_2 = turn(24, 29, 9, 1, 20);
constexpr auto anim_101_3a = sequence<39>(bg_101, stage_101, {
    run(30, 41, 0, 15), run(42, 53, 2, 15), turn(54, 57, 12, 1, 28),
}, 2);
constexpr auto anim_101_2a = sequence<24>(bg_101_2, stage_101, {feedback_101_2, meeting_101_2}, 0);
constexpr auto anim_101_1a = sequence<14>(bg_101, stage_101, {rod_out_101_1}, 0);
constexpr auto anim_101a = sequence<35>(bg_101, stage_101, {
    rod_out_101_1, feedback_101_2, meeting_101_2,
}, 2);

// [103] Sequence control of two cylinders: cylinder A runs out, then
// cylinder B as the pressure builds; then B and A run back, each rod along
// its own row to where it started.
constexpr Stage stage_103 = stage(pictures_103, {
    part(380, 240, walk(12, 5, 0)),   // 1-12 cylinder A running out
    part(260, 300, walk(12, 5, 0)),   // 13-24 cylinder B running out
    part(248, 300, spot(6)),          // 25-30 pressure building behind B's piston
    part(310, 300, walk(6, -10, 0)),  // 31-36 cylinder B running back
    part(430, 240, walk(6, -10, 0)),  // 37-42 cylinder A running back
});
constexpr Phase cylinder_a_103_1 = run(1, 12, 0, 16);
constexpr Phase cylinder_b_103_2 = run(13, 24, 0, 15);
constexpr Phase pressure_103_2 = turn(25, 30, 6, 1, 20);
constexpr Phase b_back_103_3 = run(31, 36, 0, 15);
constexpr Phase a_back_103_3 = run(37, 42, 0, 24);
constexpr auto anim_103_3a = sequence<15>(bg_103_3, stage_103, {b_back_103_3, a_back_103_3}, 0);
constexpr auto anim_103_2a = sequence<21>(bg_103_2, stage_103, {cylinder_b_103_2, pressure_103_2}, 0);
constexpr auto anim_103_1a = sequence<15>(bg_103, stage_103, {cylinder_a_103_1}, 0);
constexpr auto anim_103a = sequence<45>(bg_103, stage_103, {
    cylinder_a_103_1, cylinder_b_103_2, pressure_103_2, b_back_103_3, a_back_103_3,
}, 2);
// clang-format on

}  // namespace

// clang-format off
constexpr AnimationDefinition course_animations[animation_count] = {
    {"-- Title XR 430 --", title_animation},
    {"[118a] Pausa corta (Animaci\xF3n)", anim_118a},
    {"[28a] Flujo laminar y flujo turbulento (Animaci\xF3n)", anim_28a},
    {"[77a] Cilindro de doble efecto (Animaci\xF3n)", anim_77a},
    {"[5.8a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_8a},
    {"[5.7a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_7a},
    {"[5.6a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_6a},
    {"[5.5a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_5a},
    {"[5.4a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_4a},
    {"[5.3a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_3a},
    {"[5.2a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_2a},
    {"[5.1a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5_1a},
    {"[5a] Interacci\xF3n de componentes (Animaci\xF3n)", anim_5a},
    {"[29a] Cavitaci\xF3n (Animaci\xF3n)", anim_29a},
    {"[33a] Bomba de engranajes internos (Animaci\xF3n)", anim_33a},
    {"[52.4a] V\xE1lvula de 4/3 v\xED" "as con centro cerrado (Animaci\xF3n)", anim_52_4a},
    {"[52.3a] V\xE1lvula de 4/3 v\xED" "as con centro cerrado (Animaci\xF3n)", anim_52_3a},
    {"[52.2a] V\xE1lvula de 4/3 v\xED" "as con centro cerrado (Animaci\xF3n)", anim_52_2a},
    {"[52.1a] V\xE1lvula de 4/3 v\xED" "as con centro cerrado (Animaci\xF3n)", anim_52_1a},
    {"[52a] V\xE1lvula de 4/3 v\xED" "as con centro cerrado (Animaci\xF3n)", anim_52a},
    {"[53.2a] V\xE1lvula de corredera de 4/2 v\xED" "as (Animaci\xF3n)", anim_53_2a},
    {"[53.1a] V\xE1lvula de corredera de 4/2 v\xED" "as (Animaci\xF3n)", anim_53_1a},
    {"[53a] V\xE1lvula de corredera de 4/2 v\xED" "as (Animaci\xF3n)", anim_53a},
    {"[62.7a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_7a},
    {"[62.6a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_6a},
    {"[62.5a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_5a},
    {"[62.4a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_4a},
    {"[62.3a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_3a},
    {"[62.2a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_2a},
    {"[62.1a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62_1a},
    {"[62a] V\xE1lvula limitadora de presi\xF3n pilotada (Animaci\xF3n)", anim_62a},
    {"[66.2a] V\xE1lvula de secuencia (Animaci\xF3n)", anim_66_2a},
    {"[66.1a] V\xE1lvula de secuencia (Animaci\xF3n)", anim_66_1a},
    {"[66a] V\xE1lvula de secuencia (Animaci\xF3n)", anim_66a},
    {"[70.2a] V\xE1lvula reguladora de caudal de 2 v\xED" "as (Animaci\xF3n)", anim_70_2a},
    {"[70.1a] V\xE1lvula reguladora de caudal de 2 v\xED" "as (Animaci\xF3n)", anim_70_1a},
    {"[70a] V\xE1lvula reguladora de caudal de 2 v\xED" "as (Animaci\xF3n)", anim_70a},
    {"[77.5a] Cilindro de doble efecto (Animaci\xF3n)", anim_77_5a},
    {"[77.4a] Cilindro de doble efecto (Animaci\xF3n)", anim_77_4a},
    {"[77.3a] Cilindro de doble efecto (Animaci\xF3n)", anim_77_3a},
    {"[77.2a] Cilindro de doble efecto (Animaci\xF3n)", anim_77_2a},
    {"[77.1a] Cilindro de doble efecto (Animaci\xF3n)", anim_77_1a},
    {"[85.2a] Motor hidr\xE1ulico (Animaci\xF3n)", anim_85_2a},
    {"[85.1a] Motor hidr\xE1ulico (Animaci\xF3n)", anim_85_1a},
    {"[85a] Motor hidr\xE1ulico (Animaci\xF3n)", anim_85a},
    {"[87.5a] Mando de un cilindro de simple efecto (Animaci\xF3n)", anim_87_5a},
    {"[87.4a] Mando de un cilindro de simple efecto (Animaci\xF3n)", anim_87_4a},
    {"[87.3a] Mando de un cilindro de simple efecto (Animaci\xF3n)", anim_87_3a},
    {"[87.2a] Mando de un cilindro de simple efecto (Animaci\xF3n)", anim_87_2a},
    {"[87.1a] Mando de un cilindro de simple efecto (Animaci\xF3n)", anim_87_1a},
    {"[87a] Mando de un cilindro de simple efecto (Animaci\xF3n)", anim_87a},
    {"[96.5a] Circuito con acumulador (Animaci\xF3n)", anim_96_5a},
    {"[96.4a] Circuito con acumulador (Animaci\xF3n)", anim_96_4a},
    {"[96.2a] Circuito con acumulador (Animaci\xF3n)", anim_96_2a},
    {"[96.3a] Circuito con acumulador (Animaci\xF3n)", anim_96_3a},
    {"[96.1a] Circuito con acumulador (Animaci\xF3n)", anim_96_1a},
    {"[96a] Circuito con acumulador (Animaci\xF3n)", anim_96a},
    {"[101.3a] Circuito diferencial (Animaci\xF3n)", anim_101_3a},
    {"[101.2a] Circuito diferencial (Animaci\xF3n)", anim_101_2a},
    {"[101.1a] Circuito diferencial (Animaci\xF3n)", anim_101_1a},
    {"[101a] Circuito diferencial (Animaci\xF3n)", anim_101a},
    {"[103.3a] Mando secuencial de dos cilindros (Animaci\xF3n)", anim_103_3a},
    {"[103.2a] Mando secuencial de dos cilindros (Animaci\xF3n)", anim_103_2a},
    {"[103.1a] Mando secuencial de dos cilindros (Animaci\xF3n)", anim_103_1a},
    {"[103a] Mando secuencial de dos cilindros (Animaci\xF3n)", anim_103a},
};
// clang-format on

constexpr std::array<std::int32_t, animation_count> animation_topics = [] {
    std::array<std::int32_t, animation_count> topics{};
    for (std::size_t i = 0; i < topics.size(); ++i)
        topics[i] = topic_number(course_animations[i].title);
    return topics;
}();

namespace {

// The checks below stop the build at the first animation that breaks a rule
// (`broken`, with the animation's title and the step).

constexpr bool names_writable_background(const AnimStep& step) {
    for (const char* text : writable_backgrounds) {
        if (step.file == text) return true;
    }
    return false;
}

constexpr std::size_t title_length(const char* title) {
    std::size_t n = 0;
    while (title[n] != '\0') ++n;
    return n;
}

// Every sequence: background, 3 to 136 image steps, a loop step back to step
// 1, the end step; the background is a writable text; titles fit in 70
// characters.
constexpr bool well_formed(const char* title, std::span<const AnimStep> steps,
                           std::int32_t background_delay) {
    const auto n = steps.size();
    if (title_length(title) > 70)
        broken("an animation title is longer than 70 characters", title, 0);
    if (n < 6 || n > 139) broken("a sequence has 3 to 136 image steps", title, n);
    const AnimStep& first = steps[0];
    if (!names_writable_background(first) || first.x != 0 || first.y != 0 ||
        first.delay != background_delay) {
        broken("step 0 is the background, a writable text at 0, 0", title, 0);
    }
    for (std::size_t i = 1; i + 2 < n; ++i) {
        const AnimStep& s = steps[i];
        if (!is_image_name(s.file) || !on_the_stage({s.x, s.y}) ||
            s.delay < ZQ_ANM_STEP_DELAY_MIN || s.delay > ZQ_ANM_STEP_DELAY_MAX) {
            broken("an image step lies outside the ranges of x, y and delay", title, i);
        }
    }
    const AnimStep& loop_step = steps[n - 2];
    const AnimStep& last = steps[n - 1];
    if (loop_step.x != -1 || loop_step.y != 1 || loop_step.delay < 0 || loop_step.file[0] != '\0')
        broken("the step before the end is a loop step back to step 1", title, n - 2);
    if (!is_end_name(last.file) || last.x != 0 || last.y != 0 || last.delay != 0)
        broken("the last step is the end step", title, n - 1);
    return true;
}

constexpr bool within(std::int32_t a, std::int32_t b, std::int32_t tolerance) {
    return a - b <= tolerance && b - a <= tolerance;
}

// A picture has one home: wherever the animations of its topic show it, it
// stands within a few pixels of where it first appears.
inline constexpr std::int32_t home_tolerance = 4;

// Every picture name is one stored text, so two steps show the same picture
// exactly when they point to the same text: the checks compare pointers, which
// keeps them within the compilers' budgets for constant evaluation.
constexpr const AnimStep* first_appearance(std::int32_t topic, const char* file) {
    for (int position = 0; position < animation_count; ++position) {
        if (animation_topics[static_cast<std::size_t>(position)] != topic) continue;
        const auto& steps = course_animations[position].steps;
        for (std::size_t i = 1; i + 2 < steps.size(); ++i) {
            if (steps[i].file == file) return &steps[i];
        }
    }
    return nullptr;
}

constexpr bool pictures_keep_their_homes(int position) {
    const auto& animation = course_animations[position];
    const auto topic = animation_topics[static_cast<std::size_t>(position)];
    for (std::size_t i = 1; i + 2 < animation.steps.size(); ++i) {
        const AnimStep& step = animation.steps[i];
        const AnimStep* home = first_appearance(topic, step.file);
        if (!within(step.x, home->x, home_tolerance) || !within(step.y, home->y, home_tolerance))
            broken("a picture stands away from its home", animation.title, i);
    }
    return true;
}

// Combined animations ([52a] beside [52.1a] to [52.4a]) are built from whole
// phases of their sub-animations. A phase is a run of image steps ending on a
// hold; the combined animation may play a turn of pictures in place for fewer
// frames, but every phase starts and ends where the sub-animation's does and
// holds as long.
struct StepRange {
    std::size_t begin;
    std::size_t end;  // one past the hold
};

constexpr StepRange phase_at(std::span<const AnimStep> steps, std::size_t begin) {
    std::size_t end = begin;
    while (end + 2 < steps.size() && steps[end].delay < shortest_hold) ++end;
    return {begin, end + 1};
}

constexpr bool has_sub_number(const char* title) {
    for (const char* c = title; *c != ']' && *c != '\0'; ++c) {
        if (*c == '.') return true;
    }
    return false;
}

constexpr bool shows_picture(std::span<const AnimStep> steps, StepRange range, const char* file) {
    for (std::size_t i = range.begin; i < range.end; ++i) {
        if (steps[i].file == file) return true;
    }
    return false;
}

constexpr bool turns_in_place(std::span<const AnimStep> steps, StepRange range) {
    for (std::size_t i = range.begin; i < range.end; ++i) {
        if (!within(steps[i].x, steps[range.begin].x, home_tolerance) ||
            !within(steps[i].y, steps[range.begin].y, home_tolerance))
            return false;
    }
    return true;
}

constexpr bool same_phase(std::span<const AnimStep> played, StepRange p,
                          std::span<const AnimStep> sub, StepRange s) {
    const AnimStep& played_hold = played[p.end - 1];
    const AnimStep& sub_hold = sub[s.end - 1];
    if (played[p.begin].file != sub[s.begin].file) return false;
    if (played_hold.delay != sub_hold.delay || p.end - p.begin > s.end - s.begin) return false;
    if (played_hold.file != sub_hold.file && !turns_in_place(sub, s)) return false;
    for (std::size_t i = p.begin; i < p.end; ++i) {
        if (!shows_picture(sub, s, played[i].file)) return false;
    }
    return true;
}

constexpr bool phase_of_a_sub_animation(int combined, std::span<const AnimStep> played,
                                        StepRange p) {
    const auto topic = animation_topics[static_cast<std::size_t>(combined)];
    for (int position = 0; position < animation_count; ++position) {
        if (animation_topics[static_cast<std::size_t>(position)] != topic ||
            !has_sub_number(course_animations[position].title))
            continue;
        const auto& sub = course_animations[position].steps;
        for (std::size_t i = 1; i + 2 < sub.size();) {
            const StepRange s = phase_at(sub, i);
            if (same_phase(played, p, sub, s)) return true;
            i = s.end;
        }
    }
    return false;
}

constexpr bool whole_phases(int position) {
    const auto& animation = course_animations[position];
    const auto topic = animation_topics[static_cast<std::size_t>(position)];
    if (has_sub_number(animation.title)) return true;
    bool combined = false;
    for (int other = 0; other < animation_count; ++other)
        combined = combined || (other != position &&
                                animation_topics[static_cast<std::size_t>(other)] == topic);
    if (!combined) return true;
    const auto& steps = animation.steps;
    for (std::size_t i = 1; i + 2 < steps.size();) {
        const StepRange p = phase_at(steps, i);
        if (steps[p.end - 1].delay < shortest_hold)
            broken("a combined animation ends before the hold of its last phase", animation.title,
                   p.end - 1);
        if (!phase_of_a_sub_animation(position, steps, p))
            broken("a combined animation plays a phase its sub-animations do not", animation.title,
                   i);
        i = p.end;
    }
    return true;
}

constexpr bool animation_holds_the_rules(int position) {
    const auto& animation = course_animations[position];
    // Only the title animation holds its background for a moment.
    return well_formed(animation.title, animation.steps, position == 0 ? 6 : 0) &&
           pictures_keep_their_homes(position) && whole_phases(position);
}

// Each animation is checked in a constant evaluation of its own, so that the
// long combined animations do not share one evaluation budget with the rest.
template <std::size_t Position>
inline constexpr bool animation_checked = animation_holds_the_rules(static_cast<int>(Position));

template <std::size_t... Position>
constexpr bool all_animations_hold_the_rules(std::index_sequence<Position...>) {
    return (animation_checked<Position> && ...);
}
static_assert(all_animations_hold_the_rules(std::make_index_sequence<animation_count>{}));

// The course fills the stage and the delay scale: between them the image
// steps reach each end of the ranges of x, y and delay.
constexpr bool course_reaches_every_limit() {
    std::int32_t low_x = ZQ_ANM_STEP_X_MAX, high_x = ZQ_ANM_STEP_X_MIN;
    std::int32_t low_y = ZQ_ANM_STEP_Y_MAX, high_y = ZQ_ANM_STEP_Y_MIN;
    std::int32_t low_delay = ZQ_ANM_STEP_DELAY_MAX, high_delay = ZQ_ANM_STEP_DELAY_MIN;
    std::size_t records = 0;
    for (const auto& animation : course_animations) {
        records += animation.steps.size();
        for (std::size_t i = 1; i + 2 < animation.steps.size(); ++i) {
            const AnimStep& s = animation.steps[i];
            low_x = s.x < low_x ? s.x : low_x;
            high_x = s.x > high_x ? s.x : high_x;
            low_y = s.y < low_y ? s.y : low_y;
            high_y = s.y > high_y ? s.y : high_y;
            low_delay = s.delay < low_delay ? s.delay : low_delay;
            high_delay = s.delay > high_delay ? s.delay : high_delay;
        }
    }
    if (records != 2070) broken("the course has 2070 records", nullptr, records);
    if (low_x != ZQ_ANM_STEP_X_MIN || high_x != ZQ_ANM_STEP_X_MAX)
        broken("no picture stands at one end of the range of x", nullptr, 0);
    if (low_y != ZQ_ANM_STEP_Y_MIN || high_y != ZQ_ANM_STEP_Y_MAX)
        broken("no picture stands at one end of the range of y", nullptr, 0);
    if (low_delay != ZQ_ANM_STEP_DELAY_MIN || high_delay != ZQ_ANM_STEP_DELAY_MAX)
        broken("no step has a delay at one end of its range", nullptr, 0);
    return true;
}
static_assert(course_reaches_every_limit());

}  // namespace
}  // namespace zq
