' Select Case on a computed value in a loop.
Function Run(n)
  Dim i, a, b, c, d
  a = 0
  b = 0
  c = 0
  d = 0
  For i = 1 To n
    Select Case i Mod 5
      Case 0
        a = a + 1
      Case 1, 2
        b = b + i Mod 3
      Case 3
        c = c + 2
      Case Else
        d = d + 1
    End Select
  Next
  Run = a & " " & b & " " & c & " " & d
End Function
