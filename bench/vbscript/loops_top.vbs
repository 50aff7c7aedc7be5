' Loop-heavy work at the top level: string building, arithmetic, a module-level array and
' function calls.
Dim n, i, total, count, s, parts(99)

Function Mix(a, b)
  Mix = (a * 3 + b) Mod 1000
End Function

n = CLng(InputBox("n"))
total = 0
count = 0
For i = 0 To 99
  parts(i) = 0
Next
For i = 1 To n
  s = "item" & (i Mod 100)
  count = count + Len(s)
  parts(i Mod 100) = parts(i Mod 100) + i Mod 7
  total = total + Mix(i, total)
Next
MsgBox total & " " & count & " " & parts(5)
