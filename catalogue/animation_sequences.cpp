// The course's 65 animations: titles, backgrounds and image steps.
//
// Course content, meant to be edited. Each topic lays out the parts of its
// machine on the stage once (where each part starts, the places it walks
// through in small even steps along the circuit's horizontal and vertical
// lines, and how many pictures show it); each animation is a list of phases
// over those places, and each phase ends on a hold that shows the state
// reached. A combined animation ([52a]) plays the phases of its
// sub-animations ([52.1a] to [52.4a]), turning parts in place for fewer
// frames where it must be shorter. The title animation, the short break and
// the gear pump [33a] are written out step by step. The rules the content is
// held to live in catalogue/animation_rules.h; the assertion at the end of
// this file stops the build on anything that breaks them.
// Titles are Windows Latin-1 ("\xF3" is "ó").
#include "catalogue/animation_building.h"
#include "catalogue/animation_rules.h"
#include "catalogue/animation_table.h"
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
constexpr char* const writable_backgrounds[] = {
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
// starts and how many pictures show it; the comments give its places and
// say what it is. A moving part shows its one picture (or a short cycle of
// two or three) at every place along its path; a part that changes in place
// has a picture for each of its places and is either one-way (it changes
// and holds, or changes back) or cycling (it really turns). A part that moves
// because another one does names its driver by that part's first place, and
// a phase moves it inside its driver's frames. A part that holds a state
// first shows where it rests, and an animation that repeats brings it back
// there before its pass ends.
// clang-format off
// [28a] Laminar and turbulent flow: a straight front runs along the upper
// pipe; in the lower pipe the flow is faster, turns turbulent, and its front
// runs ahead, stirring eddies behind it as it goes.
constexpr Stage stage_028 = stage(pictures_028, {
    front(253, 195, walk(13, 3, 0)),               // 1-13 laminar front along the upper pipe
    front(253, 235, walk(8, 12, 0), 2),            // 14-21 turbulent front along the lower pipe, the faster one
    in_place(280, 251, 5, Change::cycling)         // 22-26 eddies behind the turbulent front
        .driven_by(14),
});
constexpr auto anim_28a = sequence<34>(bg_028, stage_028, {
    run(1, 13, 0, 15),
    together({run(14, 21, 0, 15), turn(22, 10, 0, 15)}),
}, 4);

// [29] Cavitation: the flow speeds up into the narrow passage (the same
// flow through a smaller section), vapour bubbles form there where the
// pressure is lowest and collapse where the pipe widens again, as the flow
// carries them there.
constexpr Stage stage_029 = stage(pictures_029, {
    front(150, 260, walk(12, 5, 0)),               // 1-12 flow front in the wide pipe
    front(210, 260, walk(4, 10, 0)),               // 13-16 the front in the narrow passage, twice as fast
    front(210, 260, walk(6, 10, 0), 2),            // 17-22 vapour bubbles forming in the passage, carried along
    in_place(276, 272, 6, Change::cycling)         // 23-28 bubbles collapsing where the pipe widens
        .driven_by(17),
});
constexpr auto anim_29a = sequence<37>(bg_029, stage_029, {
    run(1, 12, 1, 15),
    run(13, 16, 1, 15),
    together({run(17, 22, 1, 15), turn(23, 12, 0, 30)}),
}, 2);

// [5] Components working together, one part of the circuit at a time: the
// pump turns and draws oil up from the tank and pushes it along the pressure
// line to the directional valve; the valve shifts; the oil drives the piston
// out against its return spring, and the oil the piston pushes out of the rod
// end goes back to the tank; with the rod out the pressure rises; the valve
// shifts back, the pressure falls, and the spring pushes the piston home.
// [5a] plays all eight parts and repeats. The piston's path is one long step
// out and back, since [5.8a] has three steps for the spring and the return.
constexpr Stage stage_005 = stage(pictures_005, {
    front(230, 350, walk(10, 0, -8))               // 1-10 suction: oil rises from the tank
        .driven_by(11),
    in_place(230, 264, 3, Change::cycling),        // 11-13 the pump turning
    front(218, 264, walk(3, -12, 0))               // 14-16 pressure line to the valve
        .driven_by(11),
    part(180, 264, walk(3, -6, 0)),                // 17-19 valve spool shifting (and back)
    front(160, 290, walk(3, 0, 12))                // 20-22 oil from the valve down to the cylinder's cap end
        .driven_by(11),
    part(172, 330, walk(2, 26, 0))                 // 23-24 piston running out (and home)
        .driven_by(20, 25),
    in_place(212, 316, 3, Change::one_way),        // 25-27 return spring compressing (and relaxing)
    front(210, 344, walk(3, 6, 0))                 // 28-30 oil from the rod-end port into the tank
        .driven_by(23),
    in_place(130, 300, 3, Change::one_way),        // 31-33 pressure gauge rising (and falling)
});
constexpr Phase suction_5_1 = together({turn(11, 4, 1, 15), run(1, 10, 1, 15)});
constexpr Phase pump_5_2 = together({turn(12, 2, 1, 16), run(14, 14, 1, 16)});
constexpr Phase pressure_line_5_3 = together({turn(11, 2, 1, 15), run(15, 16, 1, 15)});
constexpr Phase valve_5_4 = run(17, 19, 2, 18);
constexpr Phase stroke_5_5 = together({
    turn(13, 2, 0, 15), run(20, 22, 0, 15), run(23, 24, 1, 15), run(28, 30, 1, 15), run(25, 27, 1, 20),
});
constexpr Phase pressure_5_6 = run(31, 33, 1, 16);
constexpr Phase valve_back_5_7 = together({run(18, 17, 1, 15), run(32, 31, 1, 15)});
constexpr Phase return_5_8 = together({run(26, 25, 1, 26), run(23, 23, 1, 26)});
constexpr auto anim_5_8a = sequence<6>(bg_005_8, stage_005, {return_5_8}, 0);
constexpr auto anim_5_7a = sequence<7>(bg_005_7, stage_005, {valve_back_5_7}, 0);
constexpr auto anim_5_6a = sequence<6>(bg_005_6, stage_005, {pressure_5_6}, 0);
constexpr auto anim_5_5a = sequence<16>(bg_005_5, stage_005, {stroke_5_5}, 0);
constexpr auto anim_5_4a = sequence<6>(bg_005_4, stage_005, {valve_5_4}, 0);
constexpr auto anim_5_3a = sequence<7>(bg_005_3, stage_005, {pressure_line_5_3}, 0);
constexpr auto anim_5_2a = sequence<6>(bg_005_2, stage_005, {pump_5_2}, 0);
constexpr auto anim_5_1a = sequence<17>(bg_005, stage_005, {suction_5_1}, 0);
constexpr auto anim_5a = sequence<50>(bg_005, stage_005, {
    suction_5_1, pump_5_2, pressure_line_5_3, valve_5_4,
    stroke_5_5, pressure_5_6, valve_back_5_7, return_5_8,
}, 1);

// [52] 4/3-way valve with closed centre: the pump turning pushes the oil up
// to the closed centre; the spool shifts to the left and the pump's oil goes
// to port A; the spool slides back to the centre, where every port is
// blocked and the pump runs against them; then it shifts to the right and the
// oil goes to port B.
constexpr Stage stage_052 = stage(pictures_052, {
    in_place(120, 300, 4, Change::cycling),        // 1-4 the pump turning
    front(126, 286, {walk(5, 0, -8),               // 5-9 pressure line up from the pump
                     walk(8, 12, 0)})              // 10-17 and along to the valve
        .driven_by(1),
    part(220, 262, walk(11, 4, 0)),                // 18-28 the spool: left end, centre at 23, right end
    front(212, 232, walk(3, 0, -8))                // 29-31 oil to port A
        .driven_by(1),
    front(300, 232, walk(10, 0, -6))               // 32-41 oil to port B
        .driven_by(1),
});
constexpr Phase pressure_52_1 = together({turn(1, 6, 0, 15), run(5, 17, 1, 16)});
constexpr Phase spool_left_52_2 = run(22, 18, 1, 15);
constexpr Phase port_a_52_2 = together({turn(3, 2, 0, 18), run(29, 31, 1, 18)});
constexpr Phase centre_52_3 = run(19, 23, 1, 20);
constexpr Phase spool_right_52_4 = run(24, 28, 0, 15);
constexpr Phase port_b_52_4 = together({turn(2, 5, 0, 22), run(32, 41, 1, 22)});
constexpr auto anim_52_4a = sequence<23>(bg_052_4, stage_052, {spool_right_52_4, port_b_52_4}, 0);
constexpr auto anim_52_3a = sequence<14>(bg_052_3, stage_052, {centre_52_3, turn(1, 6, 0, 15)}, 0);
constexpr auto anim_52_2a = sequence<13>(bg_052_2, stage_052, {spool_left_52_2, port_a_52_2}, 0);
constexpr auto anim_52_1a = sequence<22>(bg_052, stage_052, {pressure_52_1}, 0);
constexpr auto anim_52a = sequence<62>(bg_052, stage_052, {
    pressure_52_1,
    spool_left_52_2, port_a_52_2,
    centre_52_3, turn(1, 5, 0, 15),
    spool_right_52_4, port_b_52_4,
}, 0);

// [53] 4/2-way spool valve driving a double-acting cylinder. At rest the oil
// flows from P to A and drives the rod out, and the rod pushes the oil from B
// down to the tank. The actuator pushes the spool over against its return
// spring; now the oil flows from P to B and drives the rod back, which pushes
// the oil from A down to the tank. When the actuator lets go, the spring
// pushes the spool home and the first state returns. [53.1a] and [53.2a] each
// show the change over and the state on either side of it; [53a] plays the
// whole cycle once.
constexpr Stage stage_053 = stage(pictures_053, {
    front(150, 212, walk(10, 6, 0)),               // 1-10 oil from P to A
    part(300, 100, walk(6, 8, 0))                  // 11-16 the cylinder's rod, out (and back)
        .driven_by(1, 39),
    front(234, 236, walk(6, 0, 8))                 // 17-22 oil from B down to the tank
        .driven_by(11),
    in_place(216, 188, 4, Change::one_way),        // 23-26 the actuator pushing (and letting go)
    part(246, 188, {walk(5, 3, 0),                 // 27-31 the spool shifting over
                    back(3, -4, 0)})               // 32-34 and pushed home again
        .driven_by(23, 35),
    in_place(280, 188, 4, Change::one_way),        // 35-38 the return spring compressing (and relaxing)
    front(150, 164, walk(10, 6, 0)),               // 39-48 spool shifted: oil from P to B
    front(210, 240, walk(6, 0, 8))                 // 49-54 oil from A down to the tank
        .driven_by(11),
});
constexpr Phase rod_out_53_1 = together({run(1, 10, 0, 15), run(11, 16, 1, 15), run(17, 22, 1, 16)});
constexpr Phase push_53_1 = together({run(23, 26, 1, 15), run(27, 31, 1, 15), run(35, 38, 1, 18)});
constexpr Phase rod_back_53_2 = together({run(39, 48, 0, 15), run(15, 11, 1, 15), run(49, 54, 1, 16)});
constexpr Phase release_53_2 = together({run(25, 23, 1, 20), run(37, 35, 1, 20), run(32, 34, 1, 20)});
constexpr auto anim_53_2a = sequence<55>(bg_053_2, stage_053, {
    rod_back_53_2, release_53_2, rod_out_53_1,
}, 0);
constexpr auto anim_53_1a = sequence<59>(bg_053, stage_053, {
    rod_out_53_1, push_53_1, rod_back_53_2,
}, 0);
constexpr auto anim_53a = sequence<68>(bg_053_3, stage_053, {
    rod_out_53_1, push_53_1, rod_back_53_2, release_53_2,
}, 0);

// [62] Pilot-operated pressure relief valve. The pilot valve is set first:
// its adjusting screw turns and compresses its spring ([62.1a]). Pressure
// rises along the inlet under the main spool and on the gauge. It reaches the
// pilot poppet, which lifts, and pilot oil drains to the tank; the pilot flow
// lets the main spool lift, and then the oil escapes down to the tank. As the
// pressure falls the poppet reseats first and the last pilot oil drains; then
// the main spool closes, landing last, while the gauge settles. [62a] plays
// the relief from the rising pressure on, with the valve already set.
constexpr Stage stage_062 = stage(pictures_062, {
    front(270, 250, walk(5, 12, 0)),               // 1-5 pressure rising along the inlet under the main spool
    in_place(270, 40, 3, Change::one_way),         // 6-8 pressure gauge rising (and settling)
    front(400, 244, walk(4, 0, -10)),              // 9-12 pressure reaching the pilot poppet
    part(420, 186, {walk(6, 0, -2),                // 13-18 the pilot poppet lifting off its seat
                    back(5, 0, 2)}),               // 19-23 and reseating
    front(444, 180, {walk(4, 6, 0),                // 24-27 pilot oil leaving the pilot valve
                     walk(19, 0, 10),              // 28-46 draining down the drain line
                     walk(13, -7, 0)}),            // 47-59 and along to the tank
    part(360, 200, {walk(4, 0, -4),                // 60-63 main spool lifting
                    back(6, 0, 2)}),               // 64-69 and closing, softly, back on its seat
    front(372, 213, walk(34, 0, 5)),               // 70-103 oil escaping down to the tank at the bottom edge
    in_place(420, 100, 8, Change::cycling),        // 104-111 the pilot valve's adjusting screw turning
    part(420, 124, walk(10, 0, 2))                 // 112-121 its spring compressing
        .driven_by(104),
});
constexpr Phase setting_62_1 = together({turn(104, 6, 0, 15), run(112, 121, 1, 18)});
constexpr Phase inlet_62_1 = run(1, 5, 0, 15);
constexpr Phase gauge_62_2 = run(6, 8, 1, 18);
constexpr Phase poppet_62_3 = together({run(9, 12, 1, 15), run(13, 18, 1, 15)});
constexpr Phase drain_62_3 = run(24, 35, 0, 18);
constexpr Phase spool_62_4 = together({run(36, 43, 0, 15), run(60, 63, 1, 15)});
constexpr Phase escape_62_4 = run(70, 83, 0, 20);
constexpr Phase escape_62_5 = run(84, 88, 0, 16);
constexpr Phase reseat_62_6 = together({run(19, 23, 1, 15), run(44, 59, 0, 20)});
constexpr Phase closing_62_7 = together({run(7, 6, 1, 15), run(89, 103, 0, 15), run(64, 69, 2, 22)});
constexpr auto anim_62_7a = sequence<26>(bg_062_7, stage_062, {closing_62_7}, 0);
constexpr auto anim_62_6a = sequence<24>(bg_062_6, stage_062, {reseat_62_6}, 0);
constexpr auto anim_62_5a = sequence<8>(bg_062_5, stage_062, {escape_62_5}, 0);
constexpr auto anim_62_4a = sequence<29>(bg_062_4, stage_062, {spool_62_4, escape_62_4}, 0);
constexpr auto anim_62_3a = sequence<25>(bg_062_3, stage_062, {poppet_62_3, drain_62_3}, 0);
constexpr auto anim_62_2a = sequence<6>(bg_062_2, stage_062, {gauge_62_2}, 0);
constexpr auto anim_62_1a = sequence<24>(bg_062, stage_062, {setting_62_1, inlet_62_1}, 0);
constexpr auto anim_62a = sequence<108>(bg_062, stage_062, {
    inlet_62_1, gauge_62_2, poppet_62_3, drain_62_3, spool_62_4, escape_62_4, escape_62_5, reseat_62_6,
    closing_62_7,
}, 2);

// [66] Sequence valve: the oil drives the first cylinder's rod, standing at
// the left edge, out; once it is out the pressure in its supply line rises
// to the sequence valve, which opens, and the oil drives the second
// cylinder's rod out; then the return oil draws both rods home while the
// sequence valve closes. The rods move in long strides, so that [66.2a] has
// room for both return strokes.
constexpr Stage stage_066 = stage(pictures_066, {
    part(0, 240, walk(4, 0, -22))                  // 1-4 first cylinder's rod, out (and back)
        .driven_by(5, 28),
    front(72, 300, {walk(6, -10, 0),               // 5-10 oil along to the first cylinder
                    walk(2, 0, -10)}),             // 11-12 and up into its cap end
    front(24, 256, walk(6, 8, 0)),                 // 13-18 pressure rising along the supply line to the valve
    in_place(84, 236, 2, Change::one_way),         // 19-20 sequence valve opening (and closing)
    part(120, 200, walk(4, 22, 0))                 // 21-24 second cylinder's rod, out (and back)
        .driven_by(25, 28),
    front(100, 236, walk(3, 0, -10)),              // 25-27 oil through the valve to the second cylinder
    front(200, 150, walk(2, -12, 0)),              // 28-29 return oil to both rod ends
});
constexpr Phase first_cylinder_66_1 = together({run(5, 12, 0, 15), run(1, 4, 1, 15)});
constexpr Phase supply_66_1 = run(13, 18, 1, 15);
constexpr Phase valve_66_2 = run(19, 20, 1, 15);
constexpr Phase second_cylinder_66_2 = together({run(25, 27, 0, 15), run(21, 24, 1, 15)});
constexpr Phase rods_home_66_2 = together({
    run(28, 29, 0, 20), run(23, 21, 1, 20), run(3, 1, 1, 20), run(19, 19, 1, 20),
});
constexpr auto anim_66_2a = sequence<21>(bg_066_2, stage_066, {valve_66_2, second_cylinder_66_2, rods_home_66_2}, 0);
constexpr auto anim_66_1a = sequence<21>(bg_066, stage_066, {first_cylinder_66_1, supply_66_1}, 0);
constexpr auto anim_66a = sequence<39>(bg_066, stage_066, {
    first_cylinder_66_1, supply_66_1, valve_66_2, second_cylinder_66_2, rods_home_66_2,
}, 2);

// [70] Two-way flow control valve: oil through the throttle, then the
// adjusting knob turns; the reduced, slower flow passes the pressure
// compensator, which balances as the flow goes by.
constexpr Stage stage_070 = stage(pictures_070, {
    front(200, 180, walk(12, 5, 0)),               // 1-12 oil through the throttle
    in_place(228, 150, 6, Change::cycling),        // 13-18 adjusting knob turning
    front(266, 180, walk(12, 3, 0)),               // 19-30 reduced flow beyond the valve
    in_place(250, 210, 4, Change::cycling)         // 31-34 compensator piston balancing
        .driven_by(19),
});
constexpr Phase throttle_70_1 = run(1, 12, 1, 15);
constexpr Phase knob_70_1 = turn(13, 6, 2, 16);
constexpr Phase flow_70_2 = together({run(19, 30, 2, 15), turn(31, 8, 1, 22)});
constexpr auto anim_70_2a = sequence<23>(bg_070_2, stage_070, {flow_70_2}, 0);
constexpr auto anim_70_1a = sequence<21>(bg_070, stage_070, {throttle_70_1, knob_70_1}, 0);
constexpr auto anim_70a = sequence<41>(bg_070, stage_070, {throttle_70_1, knob_70_1, flow_70_2}, 2);

// [77] Double-acting cylinder, its sub-animations in the order of events:
// the solenoid pulls the valve spool over ([77.1a]); the oil flows into the
// cap end and drives the rod out, and the rod pushes the oil out of the rod
// end through the valve into the tank, whose level falls since the cap end
// takes more oil than the rod end gives back ([77.2a]); the rod brakes in its
// end cushion in short, slow steps while the pressure rises on the gauge at
// the top of the circuit ([77.3a]); the solenoid lets go, the spool slides
// back and the pressure falls ([77.4a]); the oil flows into the rod end and
// drives the rod home, which pushes the oil out of the cap end through the
// valve into the tank, whose level rises again ([77.5a]).
constexpr Stage stage_077 = stage(pictures_077, {
    in_place(248, 300, 3, Change::one_way),        // 1-3 solenoid pulling the spool (and letting go)
    part(282, 300, {walk(16, 2, 0),                // 4-19 valve spool switching
                    back(10, -3, 0)})              // 20-29 and sliding back
        .driven_by(1),
    front(290, 284, {walk(5, 0, -6),               // 30-34 oil rising from port A
                     onward(6, -7, 0)}),           // 35-40 and flowing along into the cap end
    in_place(250, 33, 7, Change::one_way),         // 41-47 pressure gauge at the top of the circuit
    part(264, 240, {walk(21, 3, 0),                // 48-68 piston rod running out
                    onward(3, 2, 0),               // 69-71 braking in its end cushion
                    back(6, -11, 0)})              // 72-77 and running home
        .driven_by(30, 103),
    in_place(344, 222, 3, Change::one_way)         // 78-80 the end cushion closing (and opening)
        .driven_by(48),
    front(348, 252, {walk(6, 0, 6),                // 81-86 oil pushed out of the rod end
                     onward(2, -9, 0),             // 87-88 along to the valve
                     onward(10, 0, 7)})            // 89-98 and through it down to the tank
        .driven_by(48),
    in_place(298, 352, 4, Change::one_way)         // 99-102 tank level falling (and rising)
        .driven_by(48),
    front(339, 282, {walk(2, 9, 0),                // 103-104 oil from the valve
                     onward(2, 0, -12)}),          // 105-106 up into the rod end
    front(248, 260, {walk(7, 7, 0),                // 107-113 oil pushed out of the cap end
                     onward(2, 0, 12),             // 114-115 down to port A
                     onward(2, -12, 0),            // 116-117 through the valve
                     onward(6, 0, 12)})            // 118-123 and down to the tank
        .driven_by(48),
});
constexpr Phase switch_77_1 = together({run(1, 3, 1, 15), run(4, 19, 0, 15)});
constexpr Phase stroke_77_2 = together({
    run(30, 37, 0, 15), run(48, 68, 1, 15), run(81, 90, 0, 15), run(99, 102, 1, 16),
});
constexpr Phase cushion_77_3 = together({
    run(38, 40, 0, 15), run(69, 71, 3, 15), run(78, 80, 1, 15), run(91, 98, 0, 15), run(41, 47, 1, 18),
});
constexpr Phase switch_back_77_4 = together({run(2, 1, 1, 15), run(20, 29, 0, 15), run(46, 41, 1, 20)});
constexpr Phase return_77_5 = together({
    run(103, 106, 0, 15), run(72, 77, 1, 15), run(107, 123, 0, 15), run(101, 99, 1, 15), run(79, 78, 1, 25),
});
constexpr auto anim_77a = sequence<139>(bg_077, stage_077, {
    switch_77_1, stroke_77_2, cushion_77_3, switch_back_77_4, return_77_5,
}, 1);
constexpr auto anim_77_5a = sequence<35>(bg_077_5, stage_077, {return_77_5}, 0);
constexpr auto anim_77_4a = sequence<21>(bg_077_4, stage_077, {switch_back_77_4}, 0);
constexpr auto anim_77_3a = sequence<27>(bg_077_3, stage_077, {cushion_77_3}, 0);
constexpr auto anim_77_2a = sequence<46>(bg_077_2, stage_077, {stroke_77_2}, 0);
constexpr auto anim_77_1a = sequence<22>(bg_077, stage_077, {switch_77_1}, 0);

// [85] Hydraulic motor: pressure oil reaches the motor and turns it; then
// the flow is reversed, enters the other port, and turns the motor the other
// way. The motor turns while, and only while, the oil flows.
constexpr Stage stage_085 = stage(pictures_085, {
    front(120, 300, {walk(5, 0, -8),               // 1-5 pressure oil up from the pump
                     walk(7, 10, 0)}),             // 6-12 and along to the motor's first port
    in_place(196, 252, 8, Change::cycling)         // 13-20 the motor shaft turning
        .driven_by(1, 21),
    front(260, 200, {walk(7, 0, 8),                // 21-27 oil reversed, down the other line
                     walk(8, -7, 0)}),             // 28-35 and along into the motor's second port
});
constexpr Phase turning_85_1 = together({run(1, 12, 0, 15), turn(13, 24, 0, 20)});
constexpr Phase turning_back_85_2 = together({run(21, 35, 0, 15), turn_back(19, 24, 0, 24)});
constexpr auto anim_85_2a = sequence<42>(bg_085_2, stage_085, {turning_back_85_2}, 0);
constexpr auto anim_85_1a = sequence<39>(bg_085, stage_085, {turning_85_1}, 0);
constexpr auto anim_85a = sequence<78>(bg_085, stage_085, {turning_85_1, turning_back_85_2}, 1);

// [87] Controlling a single-acting cylinder: the 3/2-way valve switches to
// pressure, the oil flows into the cylinder and drives the rod out, the
// return spring compressing and the tank level falling as the pump draws
// from it ([87.1a]); the rod slows against the load and the pressure rises
// ([87.2a]); the valve switches back to venting, the pressure falls, and the
// spring starts pushing the piston back, which pushes the oil out of the
// cylinder toward the valve ([87.3a]); the rod goes on home and the oil
// through the valve ([87.4a]) and into the tank, whose level rises again
// ([87.5a]).
constexpr Stage stage_087 = stage(pictures_087, {
    in_place(116, 210, 3, Change::one_way),        // 1-3 3/2-way valve switching to pressure (and back)
    front(140, 216, walk(5, 0, -12)),              // 4-8 oil from the valve up into the cylinder
    in_place(200, 110, 4, Change::one_way),        // 9-12 the cylinder's pressure gauge rising (and falling)
    part(150, 150, {walk(16, 8, 0),                // 13-28 rod running out
                    onward(10, 2, 0),              // 29-38 slowing against the load
                    back(28, -5, 0)})              // 39-66 and pushed home by the spring
        .driven_by(4, 67),
    part(320, 150, walk(7, -3, 0)),                // 67-73 return spring, its end pushed in (and springing back)
    front(140, 168, walk(25, 0, 6))                // 74-98 oil pushed out of the cylinder, through the valve to the tank
        .driven_by(13),
    in_place(140, 332, 3, Change::one_way)         // 99-101 tank level falling (and rising)
        .driven_by(4, 74),
});
constexpr Phase valve_87_1 = run(1, 3, 1, 15);
constexpr Phase rod_out_87_1 = together({run(4, 6, 0, 15), run(13, 28, 0, 15), run(99, 101, 1, 15), run(67, 70, 1, 18)});
constexpr Phase load_87_2 = together({run(7, 8, 0, 15), run(29, 38, 3, 15), run(71, 73, 1, 15), run(9, 12, 1, 18)});
constexpr Phase vent_87_3 = together({run(2, 1, 1, 15), run(11, 9, 1, 16)});
constexpr Phase rod_back_87_3 = together({run(72, 71, 1, 15), run(39, 43, 1, 15), run(74, 76, 0, 15)});
constexpr Phase rod_back_87_4 = together({run(70, 69, 1, 15), run(44, 54, 1, 15), run(77, 85, 0, 15)});
constexpr Phase rod_home_87_5 = together({run(68, 67, 1, 15), run(55, 66, 1, 15), run(86, 98, 0, 15), run(100, 99, 1, 24)});
constexpr auto anim_87_5a = sequence<32>(bg_087_5, stage_087, {rod_home_87_5}, 0);
constexpr auto anim_87_4a = sequence<25>(bg_087_4, stage_087, {rod_back_87_4}, 0);
constexpr auto anim_87_3a = sequence<18>(bg_087_3, stage_087, {vent_87_3, rod_back_87_3}, 0);
constexpr auto anim_87_2a = sequence<22>(bg_087_2, stage_087, {load_87_2}, 0);
constexpr auto anim_87_1a = sequence<32>(bg_087, stage_087, {valve_87_1, rod_out_87_1}, 0);
constexpr auto anim_87a = sequence<117>(bg_087, stage_087, {
    valve_87_1, rod_out_87_1, load_87_2, vent_87_3, rod_back_87_3, rod_back_87_4, rod_home_87_5,
}, 1);

// [96] Circuit with accumulator: the pump motor turns while the pump charges
// the accumulator, its gas bladder compressing and its gauge rising as the
// oil comes in ([96.1a]); the pressure switch trips ([96.2a]); the pump
// stops and the check valve closes ([96.3a]); the accumulator discharges to
// the consumer at the right edge, the bladder expanding and the gauge falling
// as the oil leaves, the consumer turning as the oil drives it and its return
// oil going down to the tank ([96.4a]); the switch and the check valve reset,
// and the pump charges the accumulator again ([96.5a]). [96a] plays the
// cycle up to the reset.
constexpr Stage stage_096 = stage(pictures_096, {
    in_place(380, 320, 6, Change::cycling),        // 1-6 pump motor turning
    front(420, 296, walk(6, 0, -11))               // 7-12 pump charging the accumulator
        .driven_by(1),
    part(420, 216, walk(3, 0, -3))                 // 13-15 gas bladder compressing (and expanding)
        .driven_by(7, 31),
    in_place(470, 110, 6, Change::one_way)         // 16-21 the accumulator's gauge rising (and falling)
        .driven_by(7, 31),
    part(440, 150, walk(5, 4, 0)),                 // 22-26 pressure switch tripping (and resetting)
    in_place(380, 250, 4, Change::one_way),        // 27-30 check valve closing (and opening)
    front(436, 204, {walk(11, 12, 0),              // 31-41 discharge from the accumulator
                     onward(4, 0, -12)}),          // 42-45 up to the consumer
    in_place(588, 150, 4, Change::cycling)         // 46-49 the consumer, a motor at the right edge, turning
        .driven_by(31),
    front(576, 172, walk(11, 0, 12))               // 50-60 return oil down from the consumer to the tank
        .driven_by(46),
    in_place(576, 310, 3, Change::one_way)         // 61-63 tank level rising
        .driven_by(50),
});
constexpr Phase charging_96_1 = together({
    turn(1, 4, 1, 15), run(7, 12, 0, 15), run(13, 15, 2, 15), run(16, 21, 1, 16),
});
constexpr Phase switch_96_2 = run(22, 26, 1, 15);
constexpr Phase pump_stops_96_3 = show(5, 15);
constexpr Phase check_valve_96_3 = run(27, 30, 1, 15);
constexpr Phase discharge_96_4 = together({
    run(31, 45, 0, 15), run(14, 13, 1, 15), run(20, 16, 1, 15), turn(46, 21, 0, 15), run(50, 60, 0, 15),
    run(61, 63, 1, 22),
});
constexpr Phase reset_96_5 = together({run(25, 22, 1, 15), run(29, 27, 1, 15)});
constexpr Phase recharge_96_5 = together({turn(1, 2, 1, 15), run(7, 12, 0, 15), run(13, 15, 2, 16)});
constexpr auto anim_96_5a = sequence<21>(bg_096_5, stage_096, {reset_96_5, recharge_96_5}, 0);
constexpr auto anim_96_4a = sequence<60>(bg_096_4, stage_096, {discharge_96_4}, 0);
constexpr auto anim_96_2a = sequence<8>(bg_096_2, stage_096, {switch_96_2}, 0);
constexpr auto anim_96_3a = sequence<8>(bg_096_3, stage_096, {pump_stops_96_3, check_valve_96_3}, 0);
constexpr auto anim_96_1a = sequence<22>(bg_096, stage_096, {charging_96_1}, 0);
constexpr auto anim_96a = sequence<96>(bg_096, stage_096, {
    charging_96_1, switch_96_2, pump_stops_96_3, check_valve_96_3, discharge_96_4, reset_96_5,
}, 0);

// [101] Differential circuit: with the valve in its differential position,
// the pump's oil flows into the cap end and the oil the rod end gives is fed
// back to it, and that is what makes the rod run out fast ([101.1a]); the
// valve switches to return, the oil flows into the rod end and drives the rod
// home, slower, pushing the cap end's oil to the tank; the valve switches back
// ([101.2a]). The rod returns in shorter strides of its own. [101.3a]
// compares the three speeds side by side: the fast differential advance, the
// normal advance and the return.
constexpr Stage stage_101 = stage(pictures_101, {
    in_place(150, 300, 3, Change::one_way),        // 1-3 directional valve: differential position, to return (and back)
    front(170, 268, walk(3, 0, -12)),              // 4-6 the pump's oil up into the cap end
    part(200, 220, {walk(6, 12, 0),                // 7-12 rod running out
                    back(10, -6, 0)})              // 13-22 and home
        .driven_by(4, 25),
    front(276, 236, walk(2, -12, 0))               // 23-24 rod-end oil fed back to the cap-end line
        .driven_by(7),
    front(288, 256, walk(2, 0, -12)),              // 25-26 return oil up into the rod end
    front(190, 232, walk(4, 0, 12))                // 27-30 cap-end oil down to the tank
        .driven_by(7),
    front(150, 320, walk(12, 8, 0)),               // 31-42 the fast advance
    front(150, 338, walk(12, 4, 0)),               // 43-54 the normal advance
    front(238, 356, walk(12, -6, 0)),              // 55-66 the return
});
constexpr Phase fast_advance_101_1 = together({run(4, 6, 0, 15), run(7, 12, 0, 15), run(23, 24, 0, 15)});
constexpr Phase to_return_101_2 = run(1, 3, 1, 15);
constexpr Phase rod_back_101_2 = together({run(25, 26, 1, 15), run(13, 22, 1, 15), run(27, 30, 1, 15)});
constexpr Phase to_advance_101_2 = run(2, 1, 1, 20);
constexpr auto anim_101_3a = sequence<39>(bg_101, stage_101, {
    run(31, 42, 0, 15), run(43, 54, 1, 15), run(55, 66, 1, 28),
}, 2);
constexpr auto anim_101_2a = sequence<24>(bg_101_2, stage_101, {to_return_101_2, rod_back_101_2, to_advance_101_2}, 0);
constexpr auto anim_101_1a = sequence<14>(bg_101, stage_101, {fast_advance_101_1}, 0);
constexpr auto anim_101a = sequence<35>(bg_101, stage_101, {
    fast_advance_101_1, to_return_101_2, rod_back_101_2, to_advance_101_2,
}, 2);

// [103] Sequence control of two cylinders: the oil drives cylinder A out,
// its rod-end oil going to the tank; at the end of A's stroke the pressure
// builds behind B's piston, the oil drives B out and the directional valve
// switches to return; the return oil draws B and A home, each along its own
// row in strides of its own, their cap-end oil going to the tank, the
// pressure behind B falls, and the valve switches back.
constexpr Stage stage_103 = stage(pictures_103, {
    in_place(200, 330, 2, Change::one_way),        // 1-2 directional valve: advance, return (and back)
    front(360, 264, walk(2, 0, -12)),              // 3-4 oil into cylinder A
    part(380, 240, {walk(7, 6, 0),                 // 5-11 cylinder A running out
                    back(3, -12, 0)})              // 12-14 and back
        .driven_by(3, 37),
    front(430, 252, walk(3, 0, 12))                // 15-17 A's rod-end oil to the tank
        .driven_by(5),
    in_place(232, 272, 2, Change::one_way),        // 18-19 pressure building behind B's piston (and falling)
    front(236, 324, walk(2, 0, -12)),              // 20-21 oil into cylinder B
    part(260, 300, {walk(7, 6, 0),                 // 22-28 cylinder B running out
                    back(3, -12, 0)})              // 29-31 and back
        .driven_by(20, 37),
    front(312, 312, walk(5, 0, 12))                // 32-36 B's rod-end oil to the tank
        .driven_by(22),
    front(330, 210, walk(2, 12, 0)),               // 37-38 return oil to both rod ends
    front(220, 344, walk(2, 0, 12))                // 39-40 cap-end oil of both down to the tank
        .driven_by(5, 22),
});
constexpr Phase cylinder_a_103_1 = together({run(3, 4, 0, 15), run(5, 11, 0, 15), run(15, 17, 1, 16)});
constexpr Phase pressure_103_2 = run(18, 19, 1, 20);
constexpr Phase cylinder_b_103_2 = together({run(20, 21, 0, 15), run(22, 28, 0, 15), run(32, 36, 1, 15)});
constexpr Phase to_return_103_2 = run(1, 2, 1, 16);
constexpr Phase rods_back_103_3 = together({
    run(37, 38, 0, 15), run(29, 31, 1, 15), run(12, 14, 1, 15), run(39, 40, 1, 15), run(18, 18, 1, 24),
});
constexpr Phase to_advance_103_3 = show(1, 15);
constexpr auto anim_103_3a = sequence<15>(bg_103_3, stage_103, {rods_back_103_3, to_advance_103_3}, 0);
constexpr auto anim_103_2a = sequence<21>(bg_103_2, stage_103, {pressure_103_2, cylinder_b_103_2, to_return_103_2}, 0);
constexpr auto anim_103_1a = sequence<15>(bg_103, stage_103, {cylinder_a_103_1}, 0);
constexpr auto anim_103a = sequence<45>(bg_103, stage_103, {
    cylinder_a_103_1, pressure_103_2, cylinder_b_103_2, to_return_103_2, rods_back_103_3, to_advance_103_3,
}, 2);

// Each topic's stage, for the check that every picture stays on its own
// part's path.
constexpr TopicStage course_stages[] = {
    {5, &stage_005}, {28, &stage_028}, {29, &stage_029}, {52, &stage_052}, {53, &stage_053},
    {62, &stage_062}, {66, &stage_066}, {70, &stage_070}, {77, &stage_077}, {85, &stage_085},
    {87, &stage_087}, {96, &stage_096}, {101, &stage_101}, {103, &stage_103},
};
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

constexpr std::span<char* const> background_texts = writable_backgrounds;

constexpr std::array<std::int32_t, animation_count> animation_topics = [] {
    std::array<std::int32_t, animation_count> topics{};
    for (std::size_t i = 0; i < topics.size(); ++i)
        topics[i] = topic_number(course_animations[i].title);
    return topics;
}();

namespace {

constexpr CourseContent course_content{writable_backgrounds, course_stages};
static_assert(course_holds_the_rules<course_content>());

}  // namespace
}  // namespace zq
